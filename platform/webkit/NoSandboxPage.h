#pragma once
// What the browser area shows, in place of the web view, when no page process can start
// (the web-process sandbox cannot, or a check before a launch failed): each visit names
// its link and says why no page is shown and what to do. It is a GTK label, so showing it
// starts no web process and loads nothing.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include <string>

#include "platform/webkit/LaunchProblem.h"

namespace platform {

class NoSandboxPage {
 public:
  // Hides what `area` holds and shows the page there instead.
  NoSandboxPage(Gtk::Box& area, LaunchProblem why);
  NoSandboxPage(const NoSandboxPage&) = delete;
  NoSandboxPage& operator=(const NoSandboxPage&) = delete;
  NoSandboxPage(NoSandboxPage&&) = delete;
  NoSandboxPage& operator=(NoSandboxPage&&) = delete;
  ~NoSandboxPage() = default;

  void Show(const std::string& link);

 private:
  LaunchProblem why_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Viewport sheet_;
  Gtk::Label text_;
};

}  // namespace platform
