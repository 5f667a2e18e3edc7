#include "visit/RunStart.h"

#include <algorithm>

#include "linkstore/LinkStore.h"
#include "visit/WalkTiming.h"

namespace visit {

using linkstore::LastIndex;
using linkstore::LinkTable;

namespace {

void ListLinks(platform::TMemo& memo) {
  const auto last = std::min<std::int32_t>(LastIndex, linkstore::kLinkSlots - 1);
  for (std::int32_t i = 0; i <= last; ++i) {
    memo.Lines.Add(LinkTable[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

void FormCreate(VisitControls& form) {
  const bool list_read = linkstore::LoadLinkList();
  linkstore::WaitSpread = kNormalWaitSpread;
  if (LastIndex == 0) {
    form.Application.ShowMessage("Nie ma adresów");
    // Without a list read there is no position to keep: a store that fails ends the
    // program after its box, rather than leaving an empty window that cannot close.
    if (list_read) {
      form.Form.Close();
    } else {
      form.Form.CloseForGood();
    }
    return;
  }
  if (LastIndex > 0) {
    ListLinks(form.Memo1);
  }
  // A negative LastIndex lists nothing but still starts the timer: the first tick ends the run.
  form.Timer1.SetEnabled(true);
  form.Timer1.SetInterval(kFirstTickMs);
}

}  // namespace visit
