#include "window/Unit1.h"

#include "linkstore/LinkStore.h"
#include "visit/RunStart.h"
#include "visit/VisitTimer.h"
#include "visit/WalkTiming.h"

namespace window {

TForm1::TForm1(platform::TApplication& application, platform::Toolkit& toolkit, platform::TRandom& random)
    : TForm(application, "Form1"), visit_{application, *this,   Memo1,          Timer1, Label1,
                                          Edit1,       Button1, WebBrowser_V11, random} {
  BuildLayout();
  BindEvents();
  toolkit.Realize(*this);
  Bind([this] { FormCreate(); })();
}

void TForm1::BindEvents() {
  Timer1.SetOnTimer(Bind([this] { Timer1Timer(); }));
  Button1.OnClick = Bind([this] { Button1Click(); });
  WebBrowser_V11.OnProgressChange = [this](std::int32_t progress, std::int32_t progress_max) {
    Application().Deliver([&] { WebBrowser_V11ProgressChange(progress, progress_max); });
  };
}

void TForm1::FormCreate() { visit::FormCreate(visit_); }

void TForm1::Timer1Timer() {
  visit::Timer1Timer(visit_);
  ReportWalk();
}

void TForm1::Button1Click() {
  visit::Button1Click(visit_);
  ReportWalk();
}

void TForm1::ReportWalk() const {
  if (reporter_ != nullptr) {
    reporter_->Report({linkstore::NextIndex,
                       linkstore::LastIndex,
                       linkstore::WaitSpread == visit::kFastWaitSpread,
                       {Left(), Top(), ClientWidth(), ClientHeight()}});
  }
}

void TForm1::ResumeWalk(const platform::WalkReport& where) {
  if (Closed()) {
    return;
  }
  linkstore::NextIndex = where.NextIndex;
  if (const platform::TRect& window = where.Window; window.Width > 0 && window.Height > 0) {
    SetBounds(window.Left, window.Top, Width() - ClientWidth() + window.Width,
              Height() - ClientHeight() + window.Height);
    SetClientSize(window.Width, window.Height);
  }
  if (where.Fast) {
    Button1Click();
  }
}

// Every close stores the resume position; a failed write raises, which keeps the window open.
void TForm1::FormClose(platform::TCloseAction& /*action*/) { linkstore::StorePosition(); }

// The session's end stores the position as a close does (0 once the walk is done).
void TForm1::FormEndSession() { linkstore::StorePosition(); }

void TForm1::WebBrowser_V11ProgressChange(std::int32_t Progress, std::int32_t ProgressMax) {
  Gauge1.SetMaxValue(ProgressMax);
  Gauge1.SetProgress(Progress);
  Gauge1.SetVisible(Progress > 0);
}

}  // namespace window
