#include "visit/VisitTimer.h"

#include <cstdint>
#include <string>

#include "linkstore/LinkStore.h"
#include "platform/runtime/LocaleText.h"
#include "platform/runtime/NumberText.h"

namespace visit {

using linkstore::LastIndex;
using linkstore::LinkTable;
using linkstore::NextIndex;
using linkstore::WaitSpread;

namespace {

constexpr std::int32_t FastWaitSpread = 1;  // every wait 5 s
constexpr std::uint32_t SpeedUpTickMs = 10;
constexpr std::int32_t ShortestWaitSeconds = 5;

// A resume position below 0 starts at the first link.
void StartAtFirstLinkWhenNegative() {
  if (NextIndex < 0) {
    NextIndex = 0;
  }
}

// Past the last link, or past the last slot of LinkTable whatever LastIndex says.
bool NoLinkLeft() {
  return NextIndex > LastIndex || static_cast<std::size_t>(NextIndex) >= linkstore::LinkSlots;
}

void EndRun(VisitControls& form) {
  form.Timer1.SetEnabled(false);  // before the box, so no tick runs while it is open
  form.Application.ShowMessage("Wszystkie adresy zaliczone");
  form.Form.Close();
}

std::uint32_t DrawWaitMs(platform::TRandom& random) {
  random.Randomize();
  const std::int64_t seconds = random.Random(WaitSpread) + std::int64_t{ShortestWaitSeconds};
  return static_cast<std::uint32_t>(seconds * 1000);
}

std::string CountdownText(std::uint32_t waitMs) {
  return "Następny link za: " + platform::FloatToStr(waitMs / 1000.0) + " sekund";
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
  const std::string link = platform::LocaleToUtf8(LinkTable[static_cast<std::size_t>(NextIndex)]);
  form.WebBrowser_V11.Navigate(link);  // a refusal raises: the rest is skipped, the next tick retries
  const std::uint32_t waitMs = DrawWaitMs(form.Random);
  form.Label1.SetCaption(CountdownText(waitMs));
  form.Edit1.SetText(PositionText(link));
  form.Timer1.SetInterval(waitMs);
  NextIndex += 1;
}

void Button1Click(VisitControls& form) {
  WaitSpread = FastWaitSpread;
  form.Button1.Hide();
  form.Timer1.SetInterval(SpeedUpTickMs);  // does not enable a stopped timer
}

}  // namespace visit
