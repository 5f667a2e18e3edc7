#include "keeper/StoredPosition.h"

#include <exception>
#include <iostream>

#include "linkstore/LinkStore.h"
#include "platform/forms/Application.h"

namespace keeper {

bool StoreReportedPosition(const platform::WalkReport& report, const std::string& title) {
  linkstore::NextIndex = report.NextIndex;
  linkstore::LastIndex = report.LastIndex;
  try {
    linkstore::StorePosition();
    return true;
  } catch (const std::exception& error) {
    std::cerr << title << ": " << platform::ErrorBoxText(error.what()) << std::endl;
  }
  return false;
}

}  // namespace keeper
