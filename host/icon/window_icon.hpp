#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vellix::icon {

inline constexpr int kWindowIconWidth = 32;
inline constexpr int kWindowIconHeight = 32;
inline constexpr std::size_t kWindowIconBytes =
    std::size_t{4} * kWindowIconWidth * kWindowIconHeight;

// The window and taskbar icon: the logo's artwork as straight (not premultiplied) RGBA, four
// bytes per pixel in the order red, green, blue, alpha, rows from top to bottom.
std::span<const std::uint8_t, kWindowIconBytes> window_icon_rgba();

}  // namespace vellix::icon
