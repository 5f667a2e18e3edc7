#pragma once
// The window's process's end of its channel to the keeper: each record goes as one
// message. A record the keeper cannot take at once is dropped rather than waited for, and
// a keeper that is gone raises no signal here. Send may be called from any thread.

#include "keeper/ReportRecord.h"
#include "platform/inifile/FileDescriptor.h"

namespace keeper {

class ReportSender {
 public:
  explicit ReportSender(platform::FileDescriptor channel) : channel_(std::move(channel)) {}

  void Send(const Record& record) const noexcept;

 private:
  platform::FileDescriptor channel_;
};

}  // namespace keeper
