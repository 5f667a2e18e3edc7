#pragma once
// What the network process's answers to the watch's questions say of it, on the clock the
// caller reads. A healthy process answers in milliseconds, on a busy machine in some
// hundreds. A buried one answers late, or not at all: a question answered late twice
// running, or one left waiting long, tells of it. A busy machine may make a healthy one as
// slow for a while, so late answers alone stop nothing unless a page floods the process
// with requests; a question left waiting at a step does.

#include <chrono>
#include <optional>

namespace platform {

class NetworkAnswers {
 public:
  using Clock = std::chrono::steady_clock;

  void Asked(Clock::time_point now);
  void Answered(Clock::time_point now);
  // The question will not be answered: it was taken back.
  void TakenBack();
  // The process was stopped; the one WebKit starts next must answer before it counts.
  void ProcessStopped();

  // How long the question waiting has waited; nothing when none waits.
  [[nodiscard]] std::optional<std::chrono::milliseconds> Waited(Clock::time_point now) const;
  // Held, or answering late: what a buried process does while a page is shown.
  [[nodiscard]] bool MayBeBuried(Clock::time_point now) const;
  // At a step: a question has waited `at_most`, or the latest answers came late and a page
  // `flooded` the process. A process that has not answered once may still be starting,
  // slowly on a busy machine: WebKit ends the program when one is killed before its start
  // is through, so it is never stopped.
  [[nodiscard]] bool StopAtAStep(std::chrono::milliseconds at_most, bool flooded,
                                 Clock::time_point now) const;

 private:
  static constexpr std::chrono::milliseconds kLateAnswer{500};
  static constexpr std::chrono::milliseconds kBuriedAfter{1000};
  static constexpr int kLateAnswersOfABuriedOne = 2;

  [[nodiscard]] bool HeldFor(std::chrono::milliseconds at_most, Clock::time_point now) const;
  [[nodiscard]] bool AnswersLate() const { return late_answers_ >= kLateAnswersOfABuriedOne; }

  std::optional<Clock::time_point> asked_at_;  // of the question waiting
  int late_answers_ = 0;                       // in a row
  bool answered_ = false;                      // since the process was stopped last
};

}  // namespace platform
