#include "keeper/ReportSender.h"

#include <sys/socket.h>

namespace keeper {

void ReportSender::Send(const Record& record) const noexcept {
  try {
    const std::string line = Encode(record);
    [[maybe_unused]] const auto sent =
        ::send(channel_.Get(), line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  } catch (...) {  // NOLINT(bugprone-empty-catch): no memory for the record; the keeper goes without it
  }
}

}  // namespace keeper
