// The window's fixed layout, designed at 96 dpi for a client area of 864 x 520.
#include <initializer_list>

#include "window/StripFit.h"
#include "window/Unit1.h"

namespace window {

using platform::TAlign;

namespace {

void Place(platform::TControl& control, const platform::TRect& place) {
  control.SetBounds(place.Left, place.Top, place.Width, place.Height);
}

}  // namespace

void TForm1::BuildLayout() {
  SetCaption(":)");
  SetBounds(192, 114, 872, 554);
  SetClientSize(864, 520);

  for (platform::TControl* control : std::initializer_list<platform::TControl*>{
           &WebBrowser_V11, &Panel1, &Edit1, &Label1, &Memo1, &StatusBar1, &Gauge1, &Button1}) {
    AddControl(*control);
  }

  Panel1.SetAlign(TAlign::alTop);
  Panel1.SetBounds(0, 0, kStripWidth, 33);
  Panel1.SetCaption("Panel1");
  Panel1.SetTabOrder(1);

  Edit1.SetParent(&Panel1);
  Place(Edit1, kEditPlace);
  Edit1.SetText("czekaj ...");
  Edit1.SetTabOrder(0);
  Edit1.SetAccessibleName("Adres");

  Label1.SetParent(&Panel1);
  Place(Label1, kLabelPlace);
  Label1.SetCaption("");

  Button1.SetParent(&Panel1);
  Place(Button1, kButtonPlace);
  Button1.SetCaption("Jeszcze szybciej >>");
  Button1.SetTabOrder(1);

  Gauge1.SetParent(&Panel1);
  Place(Gauge1, kGaugePlace);
  Gauge1.ForeColor = platform::clNavy;
  Gauge1.BackColor = platform::clWhite;
  Gauge1.SetAccessibleName("Postęp wczytywania");

  StatusBar1.SetAlign(TAlign::alBottom);
  StatusBar1.SetBounds(0, 501, 864, 19);

  Memo1.SetAlign(TAlign::alRight);
  Memo1.SetBounds(672, 33, 192, 468);
  Memo1.Lines.Add("Te adresy zostaną wczytane:");
  Memo1.SetTabOrder(2);
  Memo1.SetAccessibleName("Lista adresów");

  WebBrowser_V11.SetAlign(TAlign::alClient);
  WebBrowser_V11.SetBounds(0, 33, 672, 468);
  WebBrowser_V11.SetTabOrder(0);
  WebBrowser_V11.SetAccessibleName("Strona");

  Timer1.SetEnabled(false);

  // Place the aligned controls for the designed client size.
  SetClientSize(0, 0);
  SetClientSize(864, 520);
}

// The label keeps the width the toolkit fitted to its text.
void TForm1::FitStrip() {
  const StripPlaces places = window::FitStrip(Panel1.Width(), PixelsPerInch());
  Place(Edit1, places.edit);
  Label1.SetBounds(places.label.Left, places.label.Top, Label1.Width(), places.label.Height);
  Place(Button1, places.button);
  Place(Gauge1, places.gauge);
}

}  // namespace window
