// The memo's view on screen: it shows every line the memo holds, in order, and takes the
// lines added while the program starts only once the start is over.
#include "platform/gtk/MemoPeer.h"

#include <gtest/gtest.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "platform/gtk/ControlArea.h"

namespace platform_gtk_tests {
namespace {

using namespace gtk_test_support;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kHeading = "Te adresy zostaną wczytane:";

class MemoPeerTest : public ::testing::Test {
 protected:
  MemoPeerTest() {
    memo.SetBounds(0, 0, 192, 468);
    memo.Lines.Add(kHeading);
    window.add(area);
    area.SetNaturalSize(192, 468);
    memo.AttachPeer(std::make_unique<platform::MemoPeer>(area, memo));
  }

  [[nodiscard]] Gtk::TextView& View() {
    auto views = WidgetsOfType<Gtk::TextView>(window);
    if (views.size() != 1) {
      throw std::runtime_error("the memo has no single text view");
    }
    return *views[0];
  }
  [[nodiscard]] std::string Shown() { return View().get_buffer()->get_text().raw(); }
  [[nodiscard]] std::size_t ShownLines() {
    return static_cast<std::size_t>(View().get_buffer()->get_line_count());
  }

  // What the view shows once it holds every line of the memo.
  [[nodiscard]] std::string AllLines() const {
    std::string text;
    for (const std::string& line : memo.Lines.All()) {
      text += (text.empty() ? "" : "\n") + line;
    }
    return text;
  }

  platform::TMemo memo{"Memo1"};
  Gtk::Window window;
  platform::ControlArea area;
};

TEST_F(MemoPeerTest, ShowsEveryLineInOrderOnce) {
  // Empty lines, a link of the longest length the list holds, text beyond ASCII.
  const std::vector<std::string> lines{"http://a.example/", "", std::string(2047, 'x'), "żółw", ""};
  for (const std::string& line : lines) {
    memo.Lines.Add(line);
  }
  window.show_all();

  ASSERT_TRUE(RunLoopUntil([&] { return Shown() == AllLines(); }, 5s)) << Shown().size();
  RunLoopFor(50ms);
  EXPECT_EQ(Shown(), std::string(kHeading) + "\nhttp://a.example/\n\n" + std::string(2047, 'x') + "\nżółw\n");

  memo.Lines.Add("później");  // a line added after the view has filled
  ASSERT_TRUE(RunLoopUntil([&] { return Shown() == AllLines(); }, 5s));
}

// Laying out the longest list the program reads takes the loop's time for a while: the
// lines wait until the program's start is over, and then come all together.
TEST_F(MemoPeerTest, TheHeadingShowsAtOnceTheLinesLaterAndAllTogether) {
  window.show_all();
  EXPECT_EQ(Shown(), kHeading);

  for (int i = 0; i < 1001; ++i) {
    const std::string start = "http://127.0.0.1:8080/p/" + std::to_string(i) + "?q=";
    memo.Lines.Add(start + std::string(2047 - start.size(), 'x'));
  }
  const auto added = Clock::now();
  std::set<std::size_t> line_counts_seen;
  ASSERT_TRUE(RunLoopUntil(
      [&] {
        line_counts_seen.insert(ShownLines());
        return ShownLines() == memo.Lines.Count();
      },
      30s));

  EXPECT_GE(Clock::now() - added, 500ms) << "the lines showed while the program was starting";
  EXPECT_EQ(line_counts_seen, (std::set<std::size_t>{1, 1002}));
  EXPECT_EQ(Shown(), AllLines());
}

}  // namespace
}  // namespace platform_gtk_tests
