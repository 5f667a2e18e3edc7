// StorePosition on any linki.ini beside this executable, with any run state: the next load
// gives back the stored value and the rest of the run state, and the file differs from
// the old one only in the "ostatni" line that changed or was added (with the "[info]"
// header added before it when the file had none). A UTF-16 file stays UTF-16 in its byte
// order, compared unit by unit. A file that is no text is left byte for byte as it was,
// loads as before, and the store says so on standard error, as it says nothing otherwise;
// so is a text file the edit would make read in another encoding, and only such a one.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceModel.h"
#include "linkstore/LinkStore.h"
#include "platform/inifile/IniEdit.h"

namespace {

using fuzz::Require;
using fuzz::model::TextLine;
using Lines = std::span<const TextLine>;

// A replaced value: the same key line with only its value changed to the stored one.
bool IsValueReplaced(const TextLine& old_line, const TextLine& new_line, const std::string& value) {
  const auto old_key = fuzz::model::AsKeyLine(old_line.content);
  const auto new_key = fuzz::model::AsKeyLine(new_line.content);
  if (!old_key || !new_key || old_line.end != new_line.end) {
    return false;
  }
  const auto without_value = [](const std::string& content, const fuzz::model::KeyLine& key) {
    return content.substr(0, key.value_offset) + content.substr(key.value_offset + key.value.size());
  };
  return fuzz::model::Folded(old_key->key) == "ostatni" && new_key->value == value &&
         without_value(old_line.content, *old_key) == without_value(new_line.content, *new_key);
}

// Added lines: "ostatni=<value>", maybe after a new "[info]" header, in the file's line-end
// style. A last line that had no line end gets one first; the added key line then ends
// the file without one when it follows that line directly. Where the style is a lone CR,
// a key line put before a line that starts with LF may end in CRLF instead, so that the
// LF stays a line of its own.
bool IsLineAdded(Lines old_lines, Lines new_lines, const TextLine* next_line, const std::string& value,
                 const std::string& line_end) {
  if (old_lines.size() > 1 || (old_lines.size() == 1 && !old_lines[0].end.empty())) {
    return false;
  }
  const std::string key = "ostatni=" + value;
  std::vector<std::vector<TextLine>> allowed;
  if (old_lines.empty()) {
    allowed.push_back({{key, line_end}});
    if (line_end == "\r" && next_line != nullptr && next_line->content.empty() && next_line->end == "\n") {
      allowed.push_back({{key, "\r\n"}});
    }
    allowed.push_back({{"[info]", line_end}, {key, line_end}});
  } else {
    const TextLine opened{old_lines[0].content, line_end};
    allowed.push_back({opened, {key, ""}});
    allowed.push_back({opened, {"[info]", line_end}, {key, line_end}});
  }
  return std::ranges::any_of(allowed,
                             [&](const auto& lines) { return std::ranges::equal(lines, new_lines); });
}

// The lines in which the two texts differ, after their common first and last lines.
struct Difference {
  Lines old_lines;
  Lines new_lines;
  const TextLine* next_line = nullptr;  // the first common line after them, if any
};

Difference Differ(const std::vector<TextLine>& old_lines, const std::vector<TextLine>& new_lines) {
  std::size_t front = 0;
  while (front < old_lines.size() && front < new_lines.size() && old_lines[front] == new_lines[front]) {
    ++front;
  }
  std::size_t back = 0;
  while (back < old_lines.size() - front && back < new_lines.size() - front &&
         old_lines[old_lines.size() - 1 - back] == new_lines[new_lines.size() - 1 - back]) {
    ++back;
  }
  return {Lines(old_lines).subspan(front, old_lines.size() - front - back),
          Lines(new_lines).subspan(front, new_lines.size() - front - back),
          back > 0 ? &new_lines[new_lines.size() - back] : nullptr};
}

// The text after its byte-order mark, which the lines start after.
std::string_view Body(std::string_view text) {
  return text.starts_with(fuzz::model::Bom) ? text.substr(fuzz::model::Bom.size()) : text;
}

void RequireOnlyOstatniChanged(const std::string& before, const std::string& after,
                               const std::string& value) {
  Require(before.starts_with(fuzz::model::Bom) == after.starts_with(fuzz::model::Bom),
          "the byte-order mark came or went");
  const auto old_lines = fuzz::model::Lines(Body(before));
  const auto new_lines = fuzz::model::Lines(Body(after));
  const Difference difference = Differ(old_lines, new_lines);
  const bool unchanged = difference.old_lines.empty() && difference.new_lines.empty();
  const bool replaced = difference.old_lines.size() == 1 && difference.new_lines.size() == 1 &&
                        IsValueReplaced(difference.old_lines[0], difference.new_lines[0], value);
  const bool added = IsLineAdded(difference.old_lines, difference.new_lines, difference.next_line, value,
                                 fuzz::model::FirstLineEnd(before));
  if (!unchanged && !replaced && !added) {
    fuzz::Fail("storing " + value + " changed more than the ostatni line:\n  before: \"" +
               fuzz::Shown(before) + "\"\n  after:  \"" + fuzz::Shown(after) + "\"");
  }
}

// Standard error goes to `said` while this lives.
class StderrCapture {
 public:
  explicit StderrCapture(std::ostringstream& said) : old_(std::cerr.rdbuf(said.rdbuf())) {}
  ~StderrCapture() { std::cerr.rdbuf(old_); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  StderrCapture(StderrCapture&&) = delete;
  StderrCapture& operator=(StderrCapture&&) = delete;

 private:
  std::streambuf* old_;
};

// Whether the file with the value stored by the edit the store makes would be told another
// encoding than it has, which a store may not bring about.
bool WouldBeToldAnotherEncoding(const std::string& before, const std::string& value) {
  const std::string edited = platform::WithIniValueInFile(before, "info", "ostatni", value);
  return fuzz::model::Decoded(edited).encoding != fuzz::model::Decoded(before).encoding;
}

// Text is written; a file that is no text only where it has the position's line, whose
// number changes in place.
bool MayBeWritten(const std::string& before) {
  return fuzz::model::IsText(before) || fuzz::model::IniValues(before).Text("info", "ostatni").has_value();
}

void RequireNoTempFileLeft() {
  const auto folder = std::filesystem::path(linkstore::LinkListPath()).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    Require(!entry.path().filename().string().starts_with(".linki.ini."),
            "left behind: " + entry.path().string());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Require(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr, "no C.UTF-8 locale");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto next_index = input.ConsumeIntegral<std::int32_t>();  // taken from the input's end
  const auto last_index = input.ConsumeIntegral<std::int32_t>();
  const std::string before = input.ConsumeRemainingBytesAsString();
  const std::string path = linkstore::LinkListPath();
  fuzz::WriteFile(path, before);

  linkstore::LoadLinkList();
  const std::int32_t loaded_next_index = linkstore::NextIndex;
  const std::int32_t loaded_last_index = linkstore::LastIndex;
  const auto loaded_links = linkstore::LinkTable;

  linkstore::NextIndex = next_index;
  linkstore::LastIndex = last_index;
  std::ostringstream said;
  {
    const StderrCapture capture(said);
    linkstore::StorePosition();
  }
  RequireNoTempFileLeft();
  const std::int32_t stored = next_index < last_index ? next_index : 0;
  if (!said.str().empty()) {
    Require(said.str() == "Project1: " + path +
                              " is no text file the position could be stored in; it is left as it was.\n",
            "the store said: \"" + said.str() + "\"");
    Require(fuzz::ReadFile(path) == before, "a file said to be left as it was was written");
    Require(!MayBeWritten(before) || WouldBeToldAnotherEncoding(before, std::to_string(stored)),
            "a file the store may write was left as it was: \"" + fuzz::Shown(before) + "\"");
    linkstore::LoadLinkList();
    Require(linkstore::NextIndex == loaded_next_index && linkstore::LastIndex == loaded_last_index &&
                linkstore::LinkTable == loaded_links,
            "a file left as it was reads differently");
    return 0;
  }
  Require(MayBeWritten(before),
          "a file that is no text got a line it did not have: \"" + fuzz::Shown(before) + "\"");
  const auto old_file = fuzz::model::Decoded(before);
  const auto new_file = fuzz::model::Decoded(fuzz::ReadFile(path));
  Require(old_file.encoding == new_file.encoding, "the file's encoding changed");
  Require(old_file.odd_byte == new_file.odd_byte, "the odd last byte of a UTF-16 file changed");
  RequireOnlyOstatniChanged(old_file.text, new_file.text, std::to_string(stored));

  linkstore::LoadLinkList();
  Require(linkstore::NextIndex == stored,
          "stored " + std::to_string(stored) + ", loaded back " + std::to_string(linkstore::NextIndex));
  Require(linkstore::LastIndex == loaded_last_index, "razem read differently after the store");
  // An 8-bit list whose only bytes that are no UTF-8 were in the old position is UTF-8 once
  // the position is written: its links then read as UTF-8, as they are.
  const bool became_utf8 = old_file.encoding == fuzz::model::Encoding::EightBit &&
                           !fuzz::model::WellFormedUtf8(old_file.text) &&
                           fuzz::model::WellFormedUtf8(new_file.text);
  Require(became_utf8 || linkstore::LinkTable == loaded_links, "the links read differently after the store");
  return 0;
}
