// The order Tab takes through the main window's controls, and what each one is called
// for a screen reader.
#include "platform/forms/TabOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowFixture.h"

namespace window_tests {
namespace {

std::vector<std::string> Names(const std::vector<platform::TControl*>& controls) {
  std::vector<std::string> names;
  names.reserve(controls.size());
  for (const platform::TControl* control : controls) {
    names.push_back(control->Name());
  }
  return names;
}

// The browser (tab order 0) before the panel (1), whose edit (0) and button (1) come
// before the memo (2); the label, gauge and status bar are no tab stops.
TEST_F(WindowTest, TabGoesFromTheBrowserThroughTheStripToTheMemo) {
  EXPECT_EQ(Names(platform::TabSequence(Form())),
            (std::vector<std::string>{"WebBrowser_V11", "Edit1", "Button1", "Memo1"}));
  EXPECT_EQ(Names(platform::TabOrderWithin(Form(), nullptr)),
            (std::vector<std::string>{"WebBrowser_V11", "Panel1", "Memo1"}));
  EXPECT_EQ(Names(platform::TabOrderWithin(Form(), &Form().Panel1)),
            (std::vector<std::string>{"Edit1", "Button1"}));
}

// Equal tab orders keep creation order; a panel holding no tab stop is passed over.
TEST_F(WindowTest, EqualTabOrdersKeepCreationOrderAndEmptyPanelsArePassedOver) {
  Form().Memo1.SetTabOrder(0);
  Form().Edit1.SetParent(nullptr);
  Form().Button1.SetParent(nullptr);
  EXPECT_EQ(Names(platform::TabSequence(Form())),
            (std::vector<std::string>{"WebBrowser_V11", "Edit1", "Memo1", "Button1"}));
}

}  // namespace
}  // namespace window_tests
