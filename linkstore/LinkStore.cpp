#include "linkstore/LinkStore.h"

#include <algorithm>
#include <iostream>

#include "platform/inifile/IniFile.h"
#include "platform/runtime/ExecutablePath.h"

namespace linkstore {

std::array<std::string, kLinkSlots> LinkTable;
std::int32_t NextIndex = 0;
std::int32_t LastIndex = 0;
std::int32_t WaitSpread = 0;

namespace {

constexpr std::int32_t kHighestSlot = static_cast<std::int32_t>(kLinkSlots) - 1;

}  // namespace

std::string LinkListPath() { return platform::FolderOf(platform::ExecutablePath()) + "linki.ini"; }

bool LoadLinkList() {
  const platform::TIniFile ini(LinkListPath());
  LastIndex = ini.ReadInteger("info", "razem", 0);
  NextIndex = ini.ReadInteger("info", "ostatni", 0);
  // Each load shows the file alone, not what an earlier load left in the table.
  std::ranges::fill(LinkTable, std::string());
  if (LastIndex > 0) {
    LastIndex = std::min(LastIndex, kHighestSlot);  // a run covers at most the 1001 slots
    for (std::int32_t i = 0; i <= LastIndex; ++i) {
      LinkTable[static_cast<std::size_t>(i)] = ini.ReadString("linki", std::to_string(i), DefaultLink);
    }
  }
  return ini.WasRead();
}

void StorePosition() {
  const std::int32_t position = NextIndex < LastIndex ? NextIndex : 0;
  platform::TIniFile ini(LinkListPath());
  if (!ini.WriteInteger("info", "ostatni", position)) {
    std::cerr << "Project1: " << ini.FileName()
              << " is no text file the position could be stored in; it is left as it was.\n";
  }
}

}  // namespace linkstore
