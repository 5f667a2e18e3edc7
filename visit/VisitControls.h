#pragma once
// What the run start and the visit step work with: the window's controls, the modal
// boxes and the close path, through the platform layer only.

#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/forms/WebBrowser.h"
#include "platform/runtime/Random.h"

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
