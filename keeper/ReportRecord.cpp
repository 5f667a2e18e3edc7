#include "keeper/ReportRecord.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <type_traits>

namespace keeper {

namespace {

constexpr std::string_view kStep = "step ";
constexpr std::string_view kFatal = "fatal ";
constexpr std::string_view kClosed = "closed ";

std::string OneLine(std::string_view text) {
  std::string line(text.substr(0, kLongestMessage));
  for (char& c : line) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return line;
}

// Whole numbers separated by single spaces, and nothing else.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> Numbers(std::string_view text) {
  std::array<std::int32_t, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (!text.starts_with(' ')) {
        return std::nullopt;
      }
      text.remove_prefix(1);
    }
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), numbers.at(i));
    if (error != std::errc() || next == text.data()) {
      return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
  }
  if (!text.empty()) {
    return std::nullopt;
  }
  return numbers;
}

std::optional<Record> DecodeStep(std::string_view text) {
  const auto n = Numbers<7>(text);
  if (!n || ((*n)[2] != 0 && (*n)[2] != 1)) {
    return std::nullopt;
  }
  return platform::WalkReport{(*n)[0], (*n)[1], (*n)[2] == 1, {(*n)[3], (*n)[4], (*n)[5], (*n)[6]}};
}

}  // namespace

std::string Encode(const Record& record) {
  return std::visit(
      [](const auto& r) -> std::string {
        using Kind = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<Kind, platform::WalkReport>) {
          return std::string(kStep) + std::to_string(r.NextIndex) + " " + std::to_string(r.LastIndex) + " " +
                 (r.Fast ? "1" : "0") + " " + std::to_string(r.Window.Left) + " " +
                 std::to_string(r.Window.Top) + " " + std::to_string(r.Window.Width) + " " +
                 std::to_string(r.Window.Height);
        } else if constexpr (std::is_same_v<Kind, FatalError>) {
          return std::string(kFatal) + OneLine(r.Message);
        } else {
          return std::string(kClosed) + std::to_string(r.ExitCode);
        }
      },
      record);
}

std::optional<Record> Decode(std::string_view line) {
  if (line.starts_with(kStep)) {
    return DecodeStep(line.substr(kStep.size()));
  }
  if (line.starts_with(kFatal)) {
    return FatalError{std::string(line.substr(kFatal.size(), kLongestMessage))};
  }
  if (line.starts_with(kClosed)) {
    if (const auto code = Numbers<1>(line.substr(kClosed.size()))) {
      return WindowClosed{(*code)[0]};
    }
  }
  return std::nullopt;
}

}  // namespace keeper
