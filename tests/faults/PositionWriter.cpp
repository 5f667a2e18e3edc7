// The program's close path alone, for the fault tests: stores the resume position into the
// linki.ini beside this executable, the way Project1 does when its window closes.
//   position_writer once LAST NEXT                 one store; prints "stored" or the error's message
//   position_writer loop PAUSE LAST NEXT [NEXT...] stores each NEXT in turn, round and round, with
//                                                  PAUSE milliseconds between stores, until killed
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "linkstore/LinkStore.h"

namespace {

constexpr int Usage = 2;
constexpr int Failed = 1;

int StoreOnce(std::int32_t last_index, std::int32_t next_index) {
  linkstore::LastIndex = last_index;
  linkstore::NextIndex = next_index;
  try {
    linkstore::StorePosition();
  } catch (const std::exception& error) {
    std::printf("%s\n", error.what());
    return Failed;
  }
  std::printf("stored\n");
  return 0;
}

[[noreturn]] void StoreForever(std::chrono::milliseconds pause, std::int32_t last_index,
                               const std::vector<std::int32_t>& next_indices) {
  linkstore::LastIndex = last_index;
  for (std::size_t turn = 0;; ++turn) {
    linkstore::NextIndex = next_indices[turn % next_indices.size()];
    linkstore::StorePosition();
    std::this_thread::sleep_for(pause);
  }
}

std::vector<std::int32_t> Numbers(const std::vector<std::string>& texts) {
  std::vector<std::int32_t> numbers;
  for (const auto& text : texts) {
    numbers.push_back(std::stoi(text));
  }
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "once") {
    const auto numbers = Numbers({args.begin() + 1, args.end()});
    return StoreOnce(numbers[0], numbers[1]);
  }
  if (args.size() >= 4 && args[0] == "loop") {
    const auto numbers = Numbers({args.begin() + 1, args.end()});
    StoreForever(std::chrono::milliseconds(numbers[0]), numbers[1], {numbers.begin() + 2, numbers.end()});
  }
  std::fprintf(stderr, "usage: position_writer once LAST NEXT | loop PAUSE LAST NEXT [NEXT...]\n");
  return Usage;
}
