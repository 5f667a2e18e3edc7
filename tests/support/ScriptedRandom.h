#pragma once
// A generator whose draws the test chooses. It logs every call in order ("Randomize",
// "Random(30)") so a test sees that each draw was reseeded first. Past the end of the
// script it returns 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Random.h"

namespace testing_support {

class ScriptedRandom : public platform::TRandom {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<std::int32_t> draws) : draws_(std::move(draws)) {}

  void Randomize() override;
  std::int32_t Random(std::int32_t n) override;

  void Script(std::vector<std::int32_t> draws);

  [[nodiscard]] int RandomizeCalls() const { return randomize_calls_; }
  [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }

 private:
  std::vector<std::int32_t> draws_;
  std::size_t next_ = 0;
  int randomize_calls_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace testing_support
