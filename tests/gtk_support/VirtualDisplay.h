#pragma once
// An X display of the test's own: Xvfb on a free display number (it picks one and tells
// us), no window manager, stopped when the holder goes or the test process dies.

#include <gio/gio.h>

#include <string>

#include "platform/gtk/GObjectPtr.h"

namespace gtk_test_support {

class VirtualDisplay {
 public:
  // Raises std::runtime_error when Xvfb cannot start.
  explicit VirtualDisplay(const std::string& screen);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  VirtualDisplay(VirtualDisplay&&) = delete;
  VirtualDisplay& operator=(VirtualDisplay&&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }  // ":12"

 private:
  void Stop();

  platform::GObjectPtr<GSubprocess> server_;
  std::string name_;
};

// The screen every GTK test runs on.
inline constexpr auto kTestScreen = "2048x1152x24";

// On first use starts a display of `screen`, points GTK at it, away from the user's
// desktop buses, and starts GTK there; both last until the test process ends, and later
// calls use that display whatever they ask for. Raises std::runtime_error when either
// cannot start.
void RequireDisplay(const std::string& screen = kTestScreen);

}  // namespace gtk_test_support
