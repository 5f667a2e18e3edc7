// The main of a GTK test binary whose tests share one display of a small screen, 800 x 600.
#include "gtk_support/OwnDisplayTests.h"

int main(int argc, char** argv) { return gtk_test_support::RunTestsOnOwnDisplay(argc, argv, "800x600x24"); }
