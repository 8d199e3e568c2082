#include "icon/window_icon.hpp"

#include <array>

namespace vellix::icon {

namespace {

// Drawn by host/icon/draw_logo.py together with the page logo, so the two always match.
constexpr std::array<std::uint8_t, kWindowIconBytes> kPixels{
#include "icon/window_icon_pixels.inc"
};

}  // namespace

std::span<const std::uint8_t, kWindowIconBytes> window_icon_rgba() {
  return kPixels;
}

}  // namespace vellix::icon
