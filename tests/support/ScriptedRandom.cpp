/*
 * Plays back the test's draws through a cursor and logs each call.
 */
#include "support/ScriptedRandom.h"

#include <utility>

namespace testing_support {

void ScriptedRandom::Randomize() {
  ++randomize_calls_;
  calls_.emplace_back("Randomize");
}

std::int32_t ScriptedRandom::Random(std::int32_t n) {
  calls_.push_back("Random(" + std::to_string(n) + ")");
  return next_ < draws_.size() ? draws_[next_++] : 0;
}

void ScriptedRandom::Script(std::vector<std::int32_t> draws) {
  draws_ = std::move(draws);
  // Only the script restarts; the call log and the Randomize count carry on.
  next_ = 0;
}

}  // namespace testing_support
