#pragma once
// The WebKit side of the engine: the two web views in their box, the watches on the page
// processes' memory and on the network process, and the checks before a launch. It does in
// WebKit's calls what the policy (EnginePolicy) decides, and each view's signals reach the
// policy as its events (WebViewSignals); it holds nothing of the walk's state itself.

#include <gtkmm/box.h>
#include <webkit2/webkit2.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/WebBrowser.h"
#include "platform/gtk/GlibClock.h"
#include "platform/webkit/EngineActions.h"
#include "platform/webkit/EnginePolicy.h"
#include "platform/webkit/KeySecondPasses.h"
#include "platform/webkit/NetworkProcessWatch.h"
#include "platform/webkit/NoSandboxPage.h"
#include "platform/webkit/PageMemoryWatch.h"
#include "platform/webkit/QuietNetworkStop.h"
#include "platform/webkit/ReadyWebViews.h"
#include "platform/webkit/ViewProcesses.h"
#include "platform/webkit/WebKitContext.h"
#include "platform/webkit/WebKitSandbox.h"
#include "platform/webkit/WebViewSignals.h"

namespace platform {

class WebKitViews final : public EngineActions {
 public:
  // `start_problem`: the verdict of the checks at the start (SandboxTrial); without the
  // sandbox, no page process ever starts.
  WebKitViews(TWebBrowser_V1& control, const std::optional<LaunchProblem>& start_problem);
  ~WebKitViews() override;
  WebKitViews(const WebKitViews&) = delete;
  WebKitViews& operator=(const WebKitViews&) = delete;
  WebKitViews(WebKitViews&&) = delete;
  WebKitViews& operator=(WebKitViews&&) = delete;

  void Visit(const std::string& address) { policy_.Visit(address); }
  [[nodiscard]] Gtk::Box& Box() { return box_; }
  [[nodiscard]] const std::optional<std::string>& SandboxProblem() const { return context_.SandboxProblem(); }

 private:
  void Show(int view) override;
  void LoadRequest(int view, const std::string& address) override;
  void LoadEmptyPage(int view) override;
  void EndProcess(int view) override;
  void StillScripts(int view) override;
  void CheckLaunch(int view) override;
  void ShowNotice(const std::string& address, const LaunchProblem& why) override;
  void HideNotice() override;
  void Progress(int progress) override;
  void Tell(const std::string& line) override;
  void WakeNetworkWatch() override { network_watch_.Wake(); }
  [[nodiscard]] bool NetworkProcessHeld(std::chrono::milliseconds at_most, bool flooded) override {
    return network_watch_.Held(at_most, flooded);
  }
  bool StopNetworkProcess() override { return network_watch_.Stop(); }
  void StopNetworkProcessOnceQuiet(int view) override;
  void FindPageProcesses() override { page_processes_ = memory_watch_.FindProcesses(); }
  [[nodiscard]] bool TakeKilled() override { return memory_watch_.TakeKilled(); }
  [[nodiscard]] std::uint64_t Kills() const override { return memory_watch_.Kills(); }
  void FindProcessOf(int view) override { view_processes_.FindProcessOf(view, page_processes_); }
  [[nodiscard]] std::optional<std::uint64_t> ProcessMemory(int view) const override {
    return view_processes_.AnonymousMemory(view);
  }

  [[nodiscard]] GtkWidget* WidgetOf(int view) const { return GTK_WIDGET(views_.Get(view)); }

  TWebBrowser_V1& control_;
  GlibClock clock_;
  WebKitContext context_;
  ReadyWebViews views_{context_.Get()};
  KeySecondPasses key_passes_;
  NetworkProcessWatch network_watch_;
  QuietNetworkStop quiet_stop_{clock_};
  PageMemoryWatch memory_watch_;
  std::vector<pid_t> page_processes_;  // as the memory watch found them last
  ViewProcesses view_processes_;
  Gtk::Box box_;  // holds the view shown
  std::array<std::unique_ptr<SandboxTrial>, EnginePolicy::kViews> launch_checks_;
  std::unique_ptr<NoSandboxPage> launch_notice_;  // shown for a visit whose process could not start
  EnginePolicy policy_;                           // after all it asks of
  std::array<std::unique_ptr<WebViewSignals>, EnginePolicy::kViews> signals_;  // last: they tell the policy
};

}  // namespace platform
