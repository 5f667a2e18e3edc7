#pragma once
// The main window: the top strip (address, countdown, speed-up button, page-load gauge),
// the link column on the right, the browser filling the rest, an empty status bar.

#include <cstdint>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Gauge.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Toolkit.h"
#include "platform/forms/WalkReporter.h"
#include "platform/forms/WebBrowser.h"
#include "platform/runtime/Random.h"
#include "visit/VisitControls.h"

namespace window {

class TForm1 : public platform::TForm {
 public:
  // Builds the controls, shows them through `toolkit` and runs FormCreate.
  TForm1(platform::TApplication& application, platform::Toolkit& toolkit, platform::TRandom& random);

  platform::TWebBrowser_V1 WebBrowser_V11{"WebBrowser_V11"};
  platform::TPanel Panel1{"Panel1"};
  platform::TEdit Edit1{"Edit1"};
  platform::TLabel Label1{"Label1"};
  platform::TTimer Timer1{Application()};
  platform::TMemo Memo1{"Memo1"};
  platform::TStatusBar StatusBar1{"StatusBar1"};
  platform::TGauge Gauge1{"Gauge1"};
  platform::TButton Button1{"Button1"};

  void FormCreate();
  void Timer1Timer();
  void Button1Click();
  void FormClose(platform::TCloseAction& action);
  void FormEndSession();
  void WebBrowser_V11ProgressChange(std::int32_t Progress, std::int32_t ProgressMax);

  // From here on each visit step and the speed-up tell `reporter` where the walk stands.
  void ReportWalkTo(platform::WalkReporter& reporter) { reporter_ = &reporter; }
  // Goes on with a walk that an earlier window's process had reached: at its next link,
  // at its pace and with the window where it was. Nothing when the start closed the window.
  void ResumeWalk(const platform::WalkReport& where);

 protected:
  void DoResize() override { FitStrip(); }
  void DoClose(platform::TCloseAction& action) override { FormClose(action); }
  void DoEndSession() override { FormEndSession(); }

 private:
  void BuildLayout();
  // Places the strip's controls for the panel's width (see StripFit.h).
  void FitStrip();
  void BindEvents();
  void ReportWalk() const;

  visit::VisitControls visit_;
  platform::WalkReporter* reporter_ = nullptr;
};

}  // namespace window
