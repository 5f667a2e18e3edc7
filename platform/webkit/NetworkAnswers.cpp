/*
 * Judges the network process from the start time of the question waiting and a run of late
 * answers; the caller passes in the time, and nothing here acts on the verdict.
 */
#include "platform/webkit/NetworkAnswers.h"

namespace platform {

void NetworkAnswers::Asked(Clock::time_point now) { asked_at_ = now; }

void NetworkAnswers::Answered(Clock::time_point now) {
  const bool late = Waited(now).value_or(std::chrono::milliseconds{}) >= kLateAnswer;
  // Answers after 600 ms and 700 ms bring the count to 2, which AnswersLate reports; one after 40
  // ms sets it back to 0. With no question waiting, the wait counts as zero.
  late_answers_ = late ? late_answers_ + 1 : 0;
  answered_ = true;
  asked_at_.reset();
}

void NetworkAnswers::TakenBack() { asked_at_.reset(); }

void NetworkAnswers::ProcessStopped() {
  asked_at_.reset();
  late_answers_ = 0;
  answered_ = false;
}

std::optional<std::chrono::milliseconds> NetworkAnswers::Waited(Clock::time_point now) const {
  if (!asked_at_) {
    return std::nullopt;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - *asked_at_);
}

bool NetworkAnswers::MayBeBuried(Clock::time_point now) const {
  return answered_ && (AnswersLate() || HeldFor(kBuriedAfter, now));
}

bool NetworkAnswers::StopAtAStep(std::chrono::milliseconds at_most, bool flooded,
                                 Clock::time_point now) const {
  return answered_ && (HeldFor(at_most, now) || (flooded && AnswersLate()));
}

bool NetworkAnswers::HeldFor(std::chrono::milliseconds at_most, Clock::time_point now) const {
  const auto waited = Waited(now);
  return waited && *waited >= at_most;
}

}  // namespace platform
