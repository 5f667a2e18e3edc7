// Floor: the least a GTK program needs to show a web page, to measure what the toolkit
// costs on its own. A window holding one WebKit view loads the first address given; with
// more addresses it loads the next one every 5 s (or --every milliseconds), and stays on
// the last.
//
//   Floor [--sandbox] [--software] [--document-viewer] [--data DIR] [--every MS] ADDRESS...
//
// The switches add, one at a time, what Project1 sets up beyond the floor, so a difference
// between the two can be traced to its cause.
#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr unsigned kFastPaceMs = 5000;
constexpr const char* kUsage =
    "usage: Floor [--sandbox] [--software] [--document-viewer] [--data DIR] [--every MS] ADDRESS...\n";
// The size of Project1's browser: its window less the strip above, the list on the right
// and the status bar below, so both views draw the same area.
constexpr int kWidth = 672;
constexpr int kHeight = 468;

struct Options {
  bool sandbox = false;
  bool software = false;
  bool document_viewer = false;
  std::optional<std::string> data;
  unsigned step_ms = kFastPaceMs;
  std::vector<std::string> addresses;
};

std::optional<Options> ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--sandbox") {
      options.sandbox = true;
    } else if (word == "--software") {
      options.software = true;
    } else if (word == "--document-viewer") {
      options.document_viewer = true;
    } else if (word == "--data" && i + 1 < argc) {
      options.data = argv[++i];
    } else if (word == "--every" && i + 1 < argc) {
      const std::string_view number = argv[++i];
      const auto [end, error] =
          std::from_chars(number.data(), number.data() + number.size(), options.step_ms);
      if (error != std::errc() || end != number.data() + number.size() || options.step_ms == 0) {
        return std::nullopt;
      }
    } else if (word.starts_with("--")) {
      return std::nullopt;
    } else {
      options.addresses.push_back(word);
    }
  }
  if (options.addresses.empty()) {
    return std::nullopt;
  }
  return options;
}

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

ObjectPtr<WebKitWebContext> NewContext(const Options& options) {
  ObjectPtr<WebKitWebContext> context;
  if (options.data) {
    ObjectPtr<WebKitWebsiteDataManager> manager(
        webkit_website_data_manager_new("base-data-directory", options.data->c_str(), "base-cache-directory",
                                        options.data->c_str(), nullptr));
    context.reset(webkit_web_context_new_with_website_data_manager(manager.get()));
  } else {
    context.reset(webkit_web_context_new());
  }
  webkit_web_context_set_sandbox_enabled(context.get(), options.sandbox);
  if (options.document_viewer) {
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  return context;
}

class FloorWindow : public Gtk::Window {
 public:
  explicit FloorWindow(const Options& options)
      : addresses_(options.addresses), context_(NewContext(options)) {
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context_.get()));
    if (options.software) {
      webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    view_ = view;
    add(*Gtk::manage(Glib::wrap(GTK_WIDGET(view))));  // the window owns the view
    set_default_size(kWidth, kHeight);
    show_all();
    LoadNext();
    if (addresses_.size() > 1) {
      step_ = Glib::signal_timeout().connect([this] { return LoadNext(); }, options.step_ms);
    }
  }
  ~FloorWindow() override { step_.disconnect(); }
  FloorWindow(const FloorWindow&) = delete;
  FloorWindow& operator=(const FloorWindow&) = delete;

 private:
  // Loads the next address; false (no more steps) once the last one is on screen.
  bool LoadNext() {
    webkit_web_view_load_uri(view_, addresses_[next_].c_str());
    ++next_;
    return next_ < addresses_.size();
  }

  std::vector<std::string> addresses_;
  ObjectPtr<WebKitWebContext> context_;
  WebKitWebView* view_ = nullptr;  // owned by the window
  std::size_t next_ = 0;
  sigc::connection step_;
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = ReadOptions(argc, argv);
  if (!options) {
    std::fputs(
        "usage: Floor [--sandbox] [--software] [--document-viewer] [--data DIR] [--every MS] ADDRESS...\n",
        stderr);
    return 2;
  }
  Gtk::Main gtk(true);
  FloorWindow window(*options);
  Gtk::Main::run(window);
  return 0;
}
