#pragma once
// What the run start and the visit step work with: the window's controls, the modal
// boxes and the close path, through the platform layer only.

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"

namespace visit {

struct VisitControls {
  platform::TApplication& Application;
  platform::TForm& Form;  // its Close() is the close path
  platform::TMemo& Memo1;
  platform::TTimer& Timer1;
  platform::TLabel& Label1;
  platform::TEdit& Edit1;
  platform::TButton& Button1;
  platform::TWebBrowser_V1& WebBrowser_V11;
  platform::TRandom& Random;
};

}  // namespace visit
