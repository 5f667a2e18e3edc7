#pragma once
// The program's data and cache folders hold cookies and what sites stored: only the user
// may read them. The folders are made 0700, and the files WebKit writes in them are not
// readable by others.

#include <sys/types.h>

#include <string>

namespace platform {

// Makes `folder` (and missing parents) as 0700. A folder of the user's that an earlier run
// left open is closed again, and so are the files in it.
void MakePrivateFolder(const std::string& folder);

// While it lives, files and folders this program and the processes it starts create are
// for the user alone (umask 077); the earlier mask comes back with its end.
class PrivateFilesScope {
 public:
  PrivateFilesScope();
  ~PrivateFilesScope();
  PrivateFilesScope(const PrivateFilesScope&) = delete;
  PrivateFilesScope& operator=(const PrivateFilesScope&) = delete;
  PrivateFilesScope(PrivateFilesScope&&) = delete;
  PrivateFilesScope& operator=(PrivateFilesScope&&) = delete;

 private:
  mode_t earlier_mask_;
};

}  // namespace platform
