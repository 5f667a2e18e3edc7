#pragma once
// WebKit's runtime folder, XDG_RUNTIME_DIR: it hands on folders and sockets from it to each
// page's sandbox, and leaves a folder of its own there for each page process it starts.
// Where that folder is unusable or not named, the program gives WebKit one of its own that
// goes with it.

#include <optional>
#include <string>

namespace platform {

// A runtime folder of this program's run: <temporary folder>/Project1-runtime-XXXXXX, for
// the user alone, removed with its holder by the process that made it. While it lives, it
// holds a lock on a file in it, so that another run tells it from one a run that ended
// without removing it left behind. Making one removes such leftovers of the user's.
class OwnRuntimeFolder {
 public:
  // In `parent` (the temporary folder when empty); Path() is empty when it cannot be made.
  explicit OwnRuntimeFolder(const std::string& parent = "");
  ~OwnRuntimeFolder();
  OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
  OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;
  OwnRuntimeFolder(OwnRuntimeFolder&&) = delete;
  OwnRuntimeFolder& operator=(OwnRuntimeFolder&&) = delete;

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int lock_ = -1;  // held while the folder is in use
  int maker_ = 0;  // the process that made it
};

// Removes the folders in `parent` that runs of this program left behind: only those named
// as OwnRuntimeFolder names them, of this user, whose lock no run holds.
void RemoveLeftRuntimeFolders(const std::string& parent);

// Why the runtime folder `given` (XDG_RUNTIME_DIR; nullptr when unset) will not do and the
// program is to give WebKit its own: words for standard error, empty when unset or empty,
// where nobody needs telling; nothing when it will do (a folder to enter, or one that is not there,
// which WebKit's sandbox passes over).
[[nodiscard]] std::optional<std::string> RuntimeFolderToReplace(const char* given);

// WAYLAND_DISPLAY (`wayland_display`) as the socket's name alone when it names a socket in
// `runtime_folder` by its whole path, as WebKit hands the socket on to the page sandbox by
// name; nothing when it is a name already, or the socket lies elsewhere.
[[nodiscard]] std::optional<std::string> WaylandDisplayByName(const std::string& wayland_display,
                                                              const std::string& runtime_folder);

}  // namespace platform
