// The memo's view on screen: it shows every line the memo holds, in order, takes the lines
// added while the program starts only once the start is over, and lays out a full list
// lightly: only what comes into sight is wrapped, as it always was.
#include "platform/gtk/MemoPeer.h"

#include <gtest/gtest.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/settings.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>
#include <ostream>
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

// A link of the longest length the list holds, shaped like a real tracking address: a
// path, then a long query of `&name=value` words, which the line breaking reads as one word.
std::string TrackingLink(int number) {
  std::string link = "https://sklep.example.pl/kampania/" + std::to_string(number) + "/klik?";
  for (int pair = 0; link.size() < 2047; ++pair) {
    link += "utm_" + std::to_string(pair) + "=Wart" + std::to_string((number + 7) * (pair + 3)) + "Xy&";
  }
  return link.substr(0, 2047);
}

// The display lines paragraph `line` of `view` is wrapped into.
std::vector<std::string> DisplayLinesOf(Gtk::TextView& view, int line) {
  const auto buffer = view.get_buffer();
  std::vector<std::string> lines;
  Gtk::TextIter start = buffer->get_iter_at_line(line);
  Gtk::TextIter end_of_paragraph = start;
  end_of_paragraph.forward_to_line_end();
  while (start.compare(end_of_paragraph) < 0) {
    Gtk::TextIter end = start;
    if (!view.forward_display_line(end) || end.compare(end_of_paragraph) > 0) {
      end = end_of_paragraph;
    }
    lines.push_back(buffer->get_text(start, end).raw());
    start = end;
  }
  return lines;
}

// How GTK's text view wraps `link` on its own in the column's place: a text view as the
// memo's, wrapping at word boundaries in a scrolled window with its frame, 192 pixels wide.
std::vector<std::string> WrappedAlone(const std::string& link) {
  Gtk::Window window;
  Gtk::ScrolledWindow frame;
  frame.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
  frame.set_shadow_type(Gtk::SHADOW_IN);
  frame.set_size_request(192, 468);
  Gtk::TextView view;
  view.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view.get_buffer()->set_text(link);
  frame.add(view);
  window.add(frame);
  window.show_all();
  RunLoopUntil([&] { return view.get_allocated_width() > 1 && !g_main_context_pending(nullptr); }, 5s);
  EXPECT_EQ(view.get_allocated_width(), 192 - 2) << "the reference is not the column's width";
  return DisplayLinesOf(view, 0);
}

// The GLib loop has had nothing to do for a moment: the view has laid out all it is going to.
bool Settled() {
  for (int quiet = 0; quiet < 2; ++quiet) {
    if (!RunLoopUntil([] { return !g_main_context_pending(nullptr); }, 60s)) {
      return false;
    }
    if (g_main_context_iteration(nullptr, FALSE)) {
      quiet = -1;  // something came up meanwhile
    }
    RunLoopFor(20ms);
  }
  return true;
}

struct IntoSight {
  const char* name;
  void (*move)(Gtk::TextView& view);
  bool to_the_caret;  // the column shows the caret afterwards
};
void PrintTo(const IntoSight& way, std::ostream* out) { *out << way.name; }

class FullListTest : public MemoPeerTest, public ::testing::WithParamInterface<IntoSight> {
 protected:
  static constexpr int kLinks = 1001;
  // What the column shows at a place, and a page around it, is wrapped: a few of the
  // thousands of pages all the links take, each link about three.
  static constexpr int kWrappedPagesAtMost = 24;

  // A far scroll is animated over a few frames; here it lands at once.
  FullListTest() : animated_(Gtk::Settings::get_default()->property_gtk_enable_animations()) {
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    window.show_all();
    for (int i = 0; i < kLinks; ++i) {
      memo.Lines.Add(TrackingLink(i));
    }
  }

  ~FullListTest() override { Gtk::Settings::get_default()->property_gtk_enable_animations() = animated_; }
  FullListTest(const FullListTest&) = delete;
  FullListTest& operator=(const FullListTest&) = delete;
  FullListTest(FullListTest&&) = delete;
  FullListTest& operator=(FullListTest&&) = delete;

  // The height the view has laid out, less one line for each paragraph: what wrapping added.
  [[nodiscard]] int WrappedHeight() {
    int unused = 0;
    int line_height = 0;
    View().get_line_yrange(View().get_buffer()->begin(), unused, line_height);
    const auto down = View().get_vadjustment();
    return static_cast<int>(down->get_upper()) - View().get_buffer()->get_line_count() * line_height;
  }
  [[nodiscard]] int Page() { return static_cast<int>(View().get_vadjustment()->get_page_size()); }

  // The paragraphs the column shows now.
  [[nodiscard]] std::vector<int> InSight() {
    Gdk::Rectangle visible;
    View().get_visible_rect(visible);
    Gtk::TextIter top;
    Gtk::TextIter bottom;
    int unused = 0;
    View().get_line_at_y(top, visible.get_y(), unused);
    View().get_line_at_y(bottom, visible.get_y() + visible.get_height() - 1, unused);
    std::vector<int> lines;
    for (int line = top.get_line(); line <= bottom.get_line(); ++line) {
      lines.push_back(line);
    }
    return lines;
  }

  void ExpectWrappedAsAlone(const std::string& when) {
    for (const int line : InSight()) {
      if (line > 0) {  // below the heading, link `line - 1`
        EXPECT_EQ(DisplayLinesOf(View(), line), WrappedAlone(TrackingLink(line - 1)))
            << "link " << line - 1 << when;
      }
    }
    EXPECT_EQ(View().get_hadjustment()->get_value(), 0.0) << "the column scrolled sideways" << when;
  }

 private:
  bool animated_;
};

TEST_P(FullListTest, WrapsWhatComesIntoSightAsItAlwaysDidAndLaysOutLittleElse) {
  ASSERT_TRUE(RunLoopUntil([&] { return ShownLines() == memo.Lines.Count(); }, 30s));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Shown(), AllLines());
  EXPECT_LE(WrappedHeight(), kWrappedPagesAtMost * Page()) << "at the start";
  ExpectWrappedAsAlone(" at the start");

  GetParam().move(View());
  ASSERT_TRUE(Settled());

  EXPECT_EQ(Shown(), AllLines());
  EXPECT_LE(WrappedHeight(), kWrappedPagesAtMost * Page()) << "once moved";
  ExpectWrappedAsAlone(" once moved");
  if (!GetParam().to_the_caret) {
    return;
  }
  Gdk::Rectangle caret;
  View().get_iter_location(View().get_buffer()->get_insert()->get_iter(), caret);
  Gdk::Rectangle visible;
  View().get_visible_rect(visible);
  EXPECT_TRUE(caret.get_y() >= visible.get_y() &&
              caret.get_y() + caret.get_height() <= visible.get_y() + visible.get_height())
      << "the caret at " << caret.get_y() << " is out of sight, " << visible.get_y() << " to "
      << visible.get_y() + visible.get_height();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FullListTest,
    ::testing::Values(IntoSight{"the_caret_to_the_end",
                                [](Gtk::TextView& view) {  // as Ctrl+End does, from the start
                                  view.get_buffer()->place_cursor(view.get_buffer()->begin());
                                  g_signal_emit_by_name(view.gobj(), "move-cursor", GTK_MOVEMENT_BUFFER_ENDS,
                                                        1, FALSE);
                                },
                                true},
                      IntoSight{"the_caret_down_a_page",
                                [](Gtk::TextView& view) {  // as Page Down does, from the start
                                  view.get_buffer()->place_cursor(view.get_buffer()->begin());
                                  g_signal_emit_by_name(view.gobj(), "move-cursor", GTK_MOVEMENT_PAGES, 1,
                                                        FALSE);
                                },
                                true},
                      IntoSight{"the_caret_to_a_link_in_the_middle",
                                [](Gtk::TextView& view) {  // as a screen reader or a search moves it
                                  view.get_buffer()->place_cursor(view.get_buffer()->get_iter_at_line(500));
                                  view.scroll_to(view.get_buffer()->get_insert());
                                },
                                true},
                      IntoSight{"the_wheel_up_from_the_end",
                                [](Gtk::TextView& view) {  // the view held where it is, the caret left behind
                                  view.get_buffer()->place_cursor(view.get_buffer()->begin());
                                  g_signal_emit_by_name(view.gobj(), "move-cursor", GTK_MOVEMENT_BUFFER_ENDS,
                                                        1, FALSE);
                                  ASSERT_TRUE(Settled());
                                  const auto down = view.get_vadjustment();
                                  down->set_value(down->get_value() - 20 * down->get_page_size());
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform_gtk_tests
