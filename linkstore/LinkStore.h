#pragma once
// The link list file "linki.ini" beside the executable, and the run state the walk works
// on. The run state lives as long as the process; the file is opened only inside the two
// operations below.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkstore {

inline constexpr std::size_t kLinkSlots = 1001;  // indices 0 to 1000

// Run state.
extern std::array<std::string, kLinkSlots> LinkTable;  // slot i: key i of [linki], in UTF-8
extern std::int32_t NextIndex;                         // the next link to show
extern std::int32_t LastIndex;                         // the index of the last link
extern std::int32_t WaitSpread;                        // how many whole-second waits are drawn from

// The link used for a key of [linki] that the file lacks.
inline constexpr std::string_view DefaultLink = "https://www.wp.pl/";

// The full path of the link list file: the executable's folder followed by "linki.ini".
[[nodiscard]] std::string LinkListPath();

// Fills LastIndex, NextIndex and, when LastIndex > 0, LinkTable[0..min(LastIndex, 1000)].
// Returns whether there was a list to read: false when the file is missing or cannot be
// read (a folder, a FIFO, a device, no permission), which reads as an empty list.
bool LoadLinkList();

// Writes the resume position into [info] ostatni: NextIndex when it is below LastIndex,
// otherwise 0. Raises platform::EIniFileException "Unable to write to <path>" on failure.
// A file that is no text (random bytes, an image) and has no ostatni line is left as it
// was, which standard error is told: no list could be read from it, so there is nothing to
// resume, and a line added would damage it.
void StorePosition();

}  // namespace linkstore
