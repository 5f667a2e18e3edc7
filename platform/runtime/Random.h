#pragma once
// The pseudo-random generator the visit step draws its waits from. Randomize reseeds it
// from the high-resolution clock; Random(n) draws uniformly from 0 to n - 1.
// Tests derive from it to choose the values drawn.

#include <cstdint>
#include <random>

namespace platform {

class TRandom {
 public:
  TRandom();
  virtual ~TRandom() = default;
  TRandom(const TRandom&) = delete;
  TRandom& operator=(const TRandom&) = delete;

  virtual void Randomize();
  // 0 <= r < n; 0 when n is not positive.
  virtual std::int32_t Random(std::int32_t n);

 private:
  std::mt19937 engine_;
};

}  // namespace platform
