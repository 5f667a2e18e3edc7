#include "visit/VisitTimer.h"

#include <cstdint>
#include <string>

#include "linkstore/LinkStore.h"
#include "platform/runtime/NumberText.h"
#include "visit/WalkTiming.h"

namespace visit {

using linkstore::LastIndex;
using linkstore::LinkTable;
using linkstore::NextIndex;
using linkstore::WaitSpread;

namespace {

// A resume position below 0 starts at the first link.
void StartAtFirstLinkWhenNegative() {
  if (NextIndex < 0) {
    NextIndex = 0;
  }
}

// Past the last link, or past the last slot of LinkTable whatever LastIndex says.
bool NoLinkLeft() {
  return NextIndex > LastIndex || static_cast<std::size_t>(NextIndex) >= linkstore::kLinkSlots;
}

void EndRun(VisitControls& form) {
  form.Timer1.SetEnabled(false);  // before the box, so no tick runs while it is open
  form.Application.ShowMessage("Wszystkie adresy zaliczone");
  form.Form.Close();
}

std::uint32_t DrawWaitMs(platform::TRandom& random) {
  random.Randomize();
  const std::int64_t seconds = random.Random(WaitSpread) + std::int64_t{kShortestWaitSeconds};
  return static_cast<std::uint32_t>(seconds * 1000);
}

std::string CountdownText(std::uint32_t wait_ms) {
  return "Następny link za: " + platform::FloatToStr(wait_ms / 1000.0) + " sekund";
}

std::string PositionText(const std::string& link) {
  return link + " (" + platform::IntToStr(std::int64_t{NextIndex} + 1) + "/" +
         platform::IntToStr(std::int64_t{LastIndex} + 1) + ")";
}

}  // namespace

void Timer1Timer(VisitControls& form) {
  StartAtFirstLinkWhenNegative();
  if (NoLinkLeft()) {
    EndRun(form);
    return;
  }
  const std::string link = LinkTable[static_cast<std::size_t>(NextIndex)];
  form.WebBrowser_V11.Navigate(link);  // a refusal raises: the rest is skipped, the next tick retries
  const std::uint32_t wait_ms = DrawWaitMs(form.Random);
  form.Label1.SetCaption(CountdownText(wait_ms));
  form.Edit1.SetText(PositionText(link));
  form.Timer1.SetInterval(wait_ms);
  NextIndex += 1;
}

void Button1Click(VisitControls& form) {
  WaitSpread = kFastWaitSpread;
  form.Button1.Hide();
  form.Timer1.SetInterval(kSpeedUpTickMs);  // does not enable a stopped timer
}

}  // namespace visit
