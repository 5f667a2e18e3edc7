// The main of a GTK test binary whose tests share one display of the usual test screen.
#include "gtk_support/OwnDisplayTests.h"
#include "gtk_support/VirtualDisplay.h"

int main(int argc, char** argv) {
  return gtk_test_support::RunTestsOnOwnDisplay(argc, argv, gtk_test_support::kTestScreen);
}
