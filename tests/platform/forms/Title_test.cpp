// The application's title, the caption of both boxes, from the executable's name.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/forms/Application.h"

namespace {

struct TitleCase {
  const char* path;
  const char* title;
  friend void PrintTo(const TitleCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }
};

class TitleFromName : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleFromName, IsTheNameUpToItsFirstDotWithLaterLettersLowered) {
  EXPECT_EQ(platform::TitleFromExecutableName(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleFromName,
    ::testing::Values(TitleCase{"/opt/app/Project1", "Project1"}, TitleCase{"/opt/PROJECT1.exe", "Project1"},
                      TitleCase{"/opt/project1", "project1"},  // the first letter is kept
                      TitleCase{"/opt/LinkWalker.tar.gz", "Linkwalker"},
                      TitleCase{"/home/j.doe/bin/PROJECT1", "Project1"},  // dots in folders
                      TitleCase{"Project1", "Project1"},                  // no folder
                      TitleCase{"/opt/.hidden", ""}, TitleCase{"/opt/A", "A"}, TitleCase{"", ""},
                      // Letters beyond ASCII, the first of them kept as it is.
                      TitleCase{"/opt/PRZEGLĄDARKA.bin", "Przeglądarka"}, TitleCase{"/opt/ŁÓDŹ", "Łódź"},
                      TitleCase{"/opt/ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "Zażółć gęślą jaźń"},
                      TitleCase{"/opt/ΑΘΗΝΑ", "Αθηνα"}, TitleCase{"/opt/МОСКВА.exe", "Москва"},
                      // A name that is not UTF-8 is Windows-1250 (the test runs in the C locale).
                      TitleCase{"/opt/PRZEGL\xA5"
                                "DARKA.bin",
                                "Przeglądarka"},
                      TitleCase{"/opt/\xA3\xD3"
                                "D\xAF",
                                "Łódż"},
                      TitleCase{"/opt/X\x81Y", "X\uFFFDy"}));  // no character in Windows-1250

}  // namespace
