#pragma once
// What the engine's policy asked for, recorded as text ("load 1 http://a/", "empty 0",
// "check 1", ...), with the network process and the memory watch as the test sets them.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/webkit/EngineActions.h"

namespace webkit_tests {

class RecordedEngineActions : public platform::EngineActions {
 public:
  // What was asked since the last call, in order.
  std::vector<std::string> Take() { return std::exchange(asked_, {}); }
  [[nodiscard]] const std::string& Told() const { return told_; }
  [[nodiscard]] const std::vector<int>& Progress() const { return progress_; }
  [[nodiscard]] int NetworkWakes() const { return network_wakes_; }

  // The network process's latest question has waited long, or its answers came late.
  bool network_held = false;
  // What each view's process holds in its heaps, once it has been looked for.
  std::array<std::optional<std::uint64_t>, 2> memory;

  void Show(int view) override { Record("show " + std::to_string(view)); }
  void LoadRequest(int view, const std::string& address) override {
    Record("load " + std::to_string(view) + " " + address);
  }
  void LoadEmptyPage(int view) override { Record("empty " + std::to_string(view)); }
  void EndProcess(int view) override { Record("end " + std::to_string(view)); }
  void StillScripts(int view) override { Record("still " + std::to_string(view)); }
  void CheckLaunch(int view) override { Record("check " + std::to_string(view)); }
  void ShowNotice(const std::string& address, const platform::LaunchProblem& /*why*/) override {
    Record("notice " + address);
  }
  void HideNotice() override {}
  void Progress(int progress) override { progress_.push_back(progress); }
  void Tell(const std::string& line) override { told_ += line; }
  void WakeNetworkWatch() override { ++network_wakes_; }
  [[nodiscard]] bool NetworkProcessHeld(std::chrono::milliseconds /*at_most*/, bool /*flooded*/) override {
    return network_held;
  }
  bool StopNetworkProcess() override {
    Record("stop network");
    network_held = false;
    return true;
  }
  void StopNetworkProcessOnceQuiet(int view) override { Record("quiet " + std::to_string(view)); }
  void FindPageProcesses() override {}
  [[nodiscard]] bool TakeKilled() override { return false; }
  [[nodiscard]] std::uint64_t Kills() const override { return 0; }
  void FindProcessOf(int view) override { found_.at(view) = true; }
  [[nodiscard]] std::optional<std::uint64_t> ProcessMemory(int view) const override {
    return found_.at(view) ? memory.at(view) : std::nullopt;
  }

 private:
  void Record(std::string what) { asked_.push_back(std::move(what)); }

  std::vector<std::string> asked_;
  std::string told_;
  std::vector<int> progress_;
  int network_wakes_ = 0;
  std::array<bool, 2> found_{};  // which view's process has been looked for
};

}  // namespace webkit_tests
