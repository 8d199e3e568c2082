// The committed artwork: the page logo, the window icon and the window-button images.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "icon/window_icon.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::assets {
namespace {

using test_support::read_bytes;

// Points into the source tree, so the tests read the committed files themselves; the build must
// define the macro.
const std::filesystem::path kStatic = std::filesystem::path(VELLIX_SOURCE_DIR) / "pages/static";

// Reads four bytes, most significant first: 00 00 00 80 gives 128. The cast stops a byte from 0x80
// up from being sign-extended over the bits gathered so far. The caller must make sure that `at` +
// 3 is inside `bytes`.
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

TEST(Logo, IsA128By128RgbaPng) {
  const std::string png = read_bytes(kStatic / "logo.png");
  // 33 bytes are the 8-byte PNG signature plus the whole IHDR chunk: 4 for length, 4 for type, 13
  // of data and 4 of checksum. ASSERT ends the test here if they are missing, which keeps the
  // fixed offsets below in range.
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // The IHDR data starts at 16, after the signature, the chunk length and the chunk type.
  EXPECT_EQ(big_endian(png, 16), 128u);  // width
  EXPECT_EQ(big_endian(png, 20), 128u);  // height
  EXPECT_EQ(png[24], 8);                 // bits per channel
  EXPECT_EQ(png[25], 6);                 // colour type: RGBA
}

struct Rgba {
  int r, g, b, a;
};

// Pixels lie row after row, four bytes each: (24, 16) starts at 4 * (16 * 32 + 24) = 2144. Both
// coordinates must be from 0 to 31, as nothing here checks them.
Rgba icon_pixel(int x, int y) {
  const auto pixels = icon::window_icon_rgba();
  const auto at = 4 * static_cast<std::size_t>(y * icon::kWindowIconWidth + x);
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST(WindowIcon, ShowsTheLogoOnATransparentBackground) {
  static_assert(icon::kWindowIconWidth == 32 && icon::kWindowIconHeight == 32);
  // 32 * 32 pixels of 4 bytes make 4096. The length is part of the span's type, so a wrong size
  // already fails to compile.
  static_assert(decltype(icon::window_icon_rgba())::extent == 4096);
  // The four corners and one point near the left edge, all outside the drawn bars.
  for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {2, 16}}) {
    EXPECT_EQ(icon_pixel(x, y).a, 0) << x << "," << y;
  }
  // The violet upright bar on the right, the green, pink and cream bars to its left.
  const Rgba spine = icon_pixel(24, 16);
  EXPECT_EQ(spine.a, 255);
  // The colours are tested by which channel leads and by how much, not by exact values, so slight
  // changes of shade still pass.
  EXPECT_GT(spine.b, spine.g + 100);
  EXPECT_GT(spine.b, spine.r);
  const Rgba green = icon_pixel(8, 8);
  EXPECT_EQ(green.a, 255);
  EXPECT_GT(green.g, green.r + 80);
  const Rgba pink = icon_pixel(12, 16);
  EXPECT_EQ(pink.a, 255);
  EXPECT_GT(pink.r, pink.g + 80);
  const Rgba cream = icon_pixel(16, 24);
  EXPECT_EQ(cream.a, 255);
  EXPECT_GT(cream.r, 200);
  EXPECT_GT(cream.g, 180);
  EXPECT_LT(cream.b, cream.g);
}

// Compares six files, three glyphs in two sets, byte for byte. Reformatting an SVG or dropping its
// final newline fails the test even if it looks the same.
TEST(WindowButtons, AreSingleFilledPathsInBothColourSets) {
  using Pair = std::pair<const char*, const char*>;
  const auto sets =
      std::to_array<Pair>({{"dark_window_btns", "#f9f9f9"}, {"light_window_btns", "currentColor"}});
  const auto glyphs = std::to_array<Pair>({
      {"mdi_window-minimize.svg", "M20 14H4v-4h16"},
      {"mdi_window-maximize.svg", "M4 4h16v16H4V4m2 4v10h12V8H6Z"},
      {"mdi_close.svg",
       "M19 6.41L17.59 5L12 10.59L6.41 5L5 6.41L10.59 12L5 17.59L6.41 19L12 13.41L17.59 19L19 "
       "17.59L13.41 12L19 6.41Z"},
  });
  for (const auto& [folder, fill] : sets) {
    for (const auto& [file, path] : glyphs) {
      // Only the fill differs between the sets; the path data of a glyph must be identical in
      // both.
      const std::string expected =
          std::string(
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1em\" height=\"1em\" "
              "viewBox=\"0 0 24 24\"><path fill=\"") +
          fill + "\" d=\"" + path + "\"/></svg>\n";
      EXPECT_EQ(read_bytes(kStatic / "img" / folder / file), expected) << folder << "/" << file;
    }
  }
}

}  // namespace
}  // namespace vellix::assets
