#pragma once
// Rewriting a file where it lies, for when no new copy can take its place, so that a kill
// at any moment leaves the old text or the new one, whole.

#include <cstddef>
#include <string_view>

namespace platform {

// The bytes that change: new_text's bytes from offset to new_end go at offset. Everything
// before offset is the same in both texts; so is everything after the ends when the length
// stays, while a change of length moves, and so rewrites, all that follows offset.
struct ChangedSpan {
  std::size_t offset = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;
  friend bool operator==(const ChangedSpan&, const ChangedSpan&) = default;
};

[[nodiscard]] ChangedSpan ChangedSpanOf(std::string_view old_text, std::string_view new_text);

// Turns the open file, which holds old_text, into new_text: the room a longer text needs is
// claimed before any byte changes; then the changed span is written in one call at its
// offset, the length set and the file flushed, by a short-lived child process that a kill
// of this process does not stop and that holds off every signal it can. A write that fails
// puts the old bytes back. False when the file does not hold new_text in the end.
[[nodiscard]] bool RewriteInPlace(int fd, std::string_view old_text, std::string_view new_text);

}  // namespace platform
