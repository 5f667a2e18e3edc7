// The menu's icon drawn by the SVG loader GTK uses, at the sizes menus and docks ask for:
// it must load and show a picture, not an empty or one-colour square.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-object.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <span>

namespace desktop_tests {
namespace {

// unique_ptr calls this only for a non-null pointer, so a failed load releases nothing.
struct PixbufRelease {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufRelease>;

struct Picture {
  // Fully opaque pixels over all pixels, 0 to 1.
  double opaque_share = 0;
  // Different RGB values among those opaque pixels.
  std::size_t colours = 0;
};

// Needs four bytes a pixel with alpha last, so the test asserts alpha before calling it.
Picture Look(const GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  const std::span<const guint8> bytes(gdk_pixbuf_read_pixels(pixbuf), gdk_pixbuf_get_byte_length(pixbuf));
  int opaque = 0;
  std::set<std::uint32_t> colours;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      // Rows start a stride apart, which may exceed width * 4: with a stride of 64, x = 2 and y =
      // 1 give offset 72.
      const std::span<const guint8> pixel = bytes.subspan((y * stride) + (x * 4), 4);
      if (pixel[3] == 255) {
        ++opaque;
        // Packed into one number: 0x12, 0x34 and 0x56 become 0x123456.
        colours.insert((std::uint32_t{pixel[0]} << 16U) | (std::uint32_t{pixel[1]} << 8U) | pixel[2]);
      }
    }
  }
  return {static_cast<double>(opaque) / (width * height), colours.size()};
}

class IconTest : public testing::TestWithParam<int> {};

TEST_P(IconTest, DrawsAPictureAtTheMenusSizes) {
  const int size = GetParam();
  GError* error = nullptr;
  const Pixbuf pixbuf(gdk_pixbuf_new_from_file_at_size(ICON_FILE, size, size, &error));
  ASSERT_NE(pixbuf, nullptr) << (error != nullptr ? error->message : "no error");

  // The loader keeps the proportions when it scales, so equal sides also show that the icon is
  // square.
  ASSERT_EQ(gdk_pixbuf_get_width(pixbuf.get()), size);
  ASSERT_EQ(gdk_pixbuf_get_height(pixbuf.get()), size);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get()));
  const Picture picture = Look(pixbuf.get());
  // At size 16 the two bounds allow 103 to 243 opaque pixels of 256.
  EXPECT_GT(picture.opaque_share, 0.4) << "most of the square should be drawn";
  EXPECT_LT(picture.opaque_share, 0.95) << "the window's shape, not a filled square";
  EXPECT_GE(picture.colours, 4U) << "the window, its bar, the globe and the arrows";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconTest, testing::Values(16, 48, 256));

}  // namespace
}  // namespace desktop_tests
