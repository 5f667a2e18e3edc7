// The memo's wrapping on a real display: long links wrap at word boundaries, a word longer
// than the line is broken without a hyphen that is not in the text, and nothing scrolls
// the memo sideways.
#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "platform/gtk/ControlArea.h"
#include "platform/gtk/MemoPeer.h"

namespace platform_gtk_tests {
namespace {

using namespace gtk_test_support;
using namespace std::chrono_literals;

// A memo 192 pixels wide holding `lines`, drawn off screen.
class DrawnMemo {
 public:
  explicit DrawnMemo(const std::vector<std::string>& lines) {
    memo_.SetBounds(0, 0, 192, 300);
    for (const auto& line : lines) {
      memo_.Lines.Add(line);
    }
    window_.add(area_);
    window_.set_size_request(192, 300);
    peer_ = std::make_unique<platform::MemoPeer>(area_, memo_);
    window_.show_all();
    RunLoopUntil(
        [&] { return View().get_allocated_width() == 192 - 2 && !View().get_buffer()->get_text().empty(); },
        5s);
    RunLoopFor(100ms);  // laid out and drawn
  }

  [[nodiscard]] Gtk::TextView& View() { return *WidgetsOfType<Gtk::TextView>(area_).at(0); }
  [[nodiscard]] Gtk::ScrolledWindow& Scroller() { return *WidgetsOfType<Gtk::ScrolledWindow>(area_).at(0); }

  // The text of each line as the view shows it, wrapped.
  [[nodiscard]] std::vector<std::string> DisplayLines() {
    std::vector<std::string> lines;
    Gtk::TextIter start = View().get_buffer()->begin();
    for (Gtk::TextIter end = start; !start.is_end(); start = end) {
      if (!View().forward_display_line(end)) {
        end = View().get_buffer()->end();
      }
      std::string line = View().get_buffer()->get_text(start, end).raw();
      if (!line.empty() && line.back() == '\n') {
        line.pop_back();
      }
      lines.push_back(line);
    }
    return lines;
  }

  [[nodiscard]] Glib::RefPtr<Gdk::Pixbuf> Picture() { return window_.get_pixbuf(); }

 private:
  Gtk::OffscreenWindow window_;
  platform::ControlArea area_;
  platform::TMemo memo_{"Memo1"};
  std::unique_ptr<platform::MemoPeer> peer_;
};

// The bytes of a picture, row by row.
std::span<const guint8> Bytes(const Glib::RefPtr<Gdk::Pixbuf>& picture) {
  return {picture->get_pixels(), picture->get_byte_length()};
}

// Pixels darker than mid grey: the text drawn.
int DarkPixels(const Glib::RefPtr<Gdk::Pixbuf>& picture) {
  const auto bytes = Bytes(picture);
  int dark = 0;
  for (int y = 0; y < picture->get_height(); ++y) {
    for (int x = 0; x < picture->get_width(); ++x) {
      const auto at = static_cast<std::size_t>(y) * picture->get_rowstride() +
                      static_cast<std::size_t>(x) * picture->get_n_channels();
      dark += bytes[at] + bytes[at + 1] + bytes[at + 2] < 3 * 128 ? 1 : 0;
    }
  }
  return dark;
}

// Pixels that differ between two pictures of one size; -1 when the sizes differ.
int DifferingPixels(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b) {
  if (a->get_width() != b->get_width() || a->get_height() != b->get_height() ||
      a->get_n_channels() != b->get_n_channels()) {
    return -1;
  }
  const auto bytes_a = Bytes(a);
  const auto bytes_b = Bytes(b);
  const int channels = a->get_n_channels();
  int differing = 0;
  for (int y = 0; y < a->get_height(); ++y) {
    for (int x = 0; x < a->get_width(); ++x) {
      const auto at_a =
          static_cast<std::size_t>(y) * a->get_rowstride() + static_cast<std::size_t>(x) * channels;
      const auto at_b =
          static_cast<std::size_t>(y) * b->get_rowstride() + static_cast<std::size_t>(x) * channels;
      const bool same = std::equal(bytes_a.begin() + static_cast<std::ptrdiff_t>(at_a),
                                   bytes_a.begin() + static_cast<std::ptrdiff_t>(at_a + channels),
                                   bytes_b.begin() + static_cast<std::ptrdiff_t>(at_b));
      differing += same ? 0 : 1;
    }
  }
  return differing;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string joined;
  for (const auto& piece : pieces) {
    joined += piece;
  }
  return joined;
}

struct WrapCase {
  const char* name;
  std::string link;
  bool breaks_after_slashes;  // every wrapped line ends at a word boundary, here a '/'
};
void PrintTo(const WrapCase& wrap, std::ostream* out) { *out << wrap.name; }

class MemoWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MemoWrap, WrapsWithinItsWidthLosingNothingAndAddingNothing) {
  DrawnMemo wrapped({GetParam().link});
  const std::vector<std::string> lines = wrapped.DisplayLines();
  ASSERT_GT(lines.size(), 2U) << "the link is long enough to wrap";
  EXPECT_EQ(Joined(lines), GetParam().link);
  if (GetParam().breaks_after_slashes) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      EXPECT_EQ(lines[i].back(), '/') << "line " << i << ": " << lines[i];
    }
  }

  // The same lines broken by hand look the same: no hyphen was drawn at a wrap.
  DrawnMemo by_hand(lines);
  ASSERT_EQ(by_hand.DisplayLines(), lines);
  ASSERT_GT(DarkPixels(wrapped.Picture()), 200) << "the text is drawn";
  EXPECT_EQ(DifferingPixels(wrapped.Picture(), by_hand.Picture()), 0);

  // The caret at the end of every line never scrolls the memo sideways.
  Gtk::TextView& view = wrapped.View();
  const auto across = wrapped.Scroller().get_hadjustment();
  EXPECT_LE(across->get_upper(), across->get_page_size()) << "no line is wider than the memo";
  view.grab_focus();
  for (Gtk::TextIter at = view.get_buffer()->begin(); view.forward_display_line_end(at);) {
    view.get_buffer()->place_cursor(at);
    view.scroll_to(view.get_buffer()->get_insert());
    RunLoopFor(5ms);
    EXPECT_EQ(across->get_value(), 0.0) << "at offset " << at.get_offset();
    if (!view.forward_display_line(at)) {
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, MemoWrap,
    ::testing::Values(
        WrapCase{"path_of_short_words",
                 "http://127.0.0.1:54071/alpha/bravo/charlie/delta/echo/foxtrot/golf/hotel/"
                 "india/juliett/kilo/lima/mike/november/oscar/papa/quebec/",
                 true},
        WrapCase{"one_word_longer_than_a_line",
                 "http://www.averyveryverylongdomainnamewithoutanybreaksatallinsideitwhatsoever.example.org/",
                 false},
        WrapCase{"long_words_in_a_path",
                 "https://example.org/abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz/"
                 "zyxwvutsrqponmlkjihgfedcbazyxwvutsrqponmlkjihgfedcba/end",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform_gtk_tests
