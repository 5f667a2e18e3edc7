// LoadLinkList on any bytes as the linki.ini beside this executable: it ends quickly, stays
// inside LinkTable (the sanitizers and the library's bounds checks watch every access) and
// loads exactly what the file says by the rules in ReferenceModel.h, in any of the
// encodings a list may have.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceModel.h"
#include "linkstore/LinkStore.h"

namespace {

// Generous: a load takes well under a millisecond, but this may run beside a full test suite.
constexpr auto LoadTimeLimit = std::chrono::seconds(2);
constexpr std::int32_t HighestSlot = 1000;

void RequireSameRunState(const fuzz::model::IniValues& file) {
  const std::int32_t razem = file.Integer("info", "razem");
  const std::int32_t last = razem > 0 ? std::min(razem, HighestSlot) : razem;
  fuzz::Require(linkstore::LastIndex == last, "LastIndex " + std::to_string(linkstore::LastIndex) +
                                                  ", the file says " + std::to_string(last));
  const std::int32_t ostatni = file.Integer("info", "ostatni");
  fuzz::Require(linkstore::NextIndex == ostatni, "NextIndex " + std::to_string(linkstore::NextIndex) +
                                                     ", the file says " + std::to_string(ostatni));
  for (std::int32_t slot = 0; slot <= HighestSlot; ++slot) {
    const std::string key = std::to_string(slot);
    const std::string expected =
        last > 0 && slot <= last ? file.Text("linki", key).value_or(std::string(linkstore::DefaultLink)) : "";
    const std::string& loaded = linkstore::LinkTable[static_cast<std::size_t>(slot)];
    if (loaded != expected) {
      fuzz::Fail("LinkTable[" + key + "] is \"" + fuzz::Shown(loaded) + "\", the file says \"" +
                 fuzz::Shown(expected) + "\"");
    }
  }
}

}  // namespace

// A desktop's UTF-8 locale, in which a list that is no UTF-8 reads as Windows-1250.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Require(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr, "no C.UTF-8 locale");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(linkstore::LinkListPath(), bytes);

  const auto start = std::chrono::steady_clock::now();
  linkstore::LoadLinkList();
  const auto took = std::chrono::steady_clock::now() - start;
  fuzz::Require(took < LoadTimeLimit,
                "LoadLinkList took " + std::to_string(std::chrono::duration<double>(took).count()) + " s");

  RequireSameRunState(fuzz::model::IniValues(bytes));
  return 0;
}
