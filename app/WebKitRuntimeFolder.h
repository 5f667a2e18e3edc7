#pragma once
// Works around WebKitGTK 2.50.6 (GTK 3.24.38) and its runtime folder, XDG_RUNTIME_DIR:
// - named but a folder the user cannot enter (as after su from another user's session), or
//   no folder, bubblewrap refuses the sound server's folder in it that WebKit hands on to
//   the page sandbox ("Can't find source path …/pulse: Permission denied"), no page process
//   starts, and WebKit ends the program 0.3 s after its start;
// - not named (su -, some autostart and kiosk set-ups), WebKit falls back to ~/.cache and
//   leaves a folder there for every page process it starts (.flatpak/webkit-*: 37 after 20
//   starts), which nothing removes.
// In both, WebKit is given a runtime folder of the program's own, removed when it ends.
// - WAYLAND_DISPLAY naming the socket by its whole path, WebKit hands on XDG_RUNTIME_DIR
//   joined with it, which is nothing: the page process cannot reach the display, and WebKit
//   ends the program. A socket in XDG_RUNTIME_DIR is named by its name alone instead.
// Set before GTK starts, which reads both; GTK's own connection reaches the same socket.
// Gone when: with XDG_RUNTIME_DIR a root-owned 0700 folder, or WAYLAND_DISPLAY a whole
// path, a page loads without this, and three starts without XDG_RUNTIME_DIR leave no
// webkit-* folder in ~/.cache/.flatpak; then this file may go.

#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/webkit/RuntimeFolder.h"

namespace app {

class WebKitRuntimeFolder {
 public:
  WebKitRuntimeFolder() {
    if (const auto why = platform::RuntimeFolderToReplace(std::getenv("XDG_RUNTIME_DIR"))) {
      own_.emplace();
      if (!own_->Path().empty()) {
        ::setenv("XDG_RUNTIME_DIR", own_->Path().c_str(), 1);
        if (!why->empty()) {
          std::cerr << "Project1: " << *why << "; the browser's runtime files go to " << own_->Path()
                    << " instead, removed when the program ends.\n";
        }
      }
    }
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime_folder = std::getenv("XDG_RUNTIME_DIR");
    if (wayland_display != nullptr && runtime_folder != nullptr) {
      if (const auto name = platform::WaylandDisplayByName(wayland_display, runtime_folder)) {
        ::setenv("WAYLAND_DISPLAY", name->c_str(), 1);
      }
    }
  }

 private:
  std::optional<platform::OwnRuntimeFolder> own_;
};

}  // namespace app
