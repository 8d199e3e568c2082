/*
 * Checks a byte string in one forward pass without decoding code points: the lead byte fixes the
 * sequence length and the range of the second byte, and later bytes need only be continuation
 * bytes. Empty input is valid.
 */
#include "core/utf8.hpp"

namespace vellix::core {

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  auto continuation = [&](std::size_t k) { return k < n && (at(k) & 0xC0u) == 0x80u; };

  while (i < n) {
    const unsigned char lead = at(i);
    if (lead < 0x80u) {
      ++i;
      continue;
    }
    // Second-byte bounds per lead byte rule out overlong forms, surrogates and values past
    // U+10FFFF in one check.
    unsigned char low = 0x80u;
    unsigned char high = 0xBFu;
    std::size_t length = 0;
    // C0 and C1 could only start overlong forms, so they fall through to the refusal.
    if (lead >= 0xC2u && lead <= 0xDFu) {
      length = 2;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
      length = 3;
      // For example, ED A0 80 would be the surrogate U+D800 and F4 90 80 80 would be U+110000.
      if (lead == 0xE0u) low = 0xA0u;
      if (lead == 0xEDu) high = 0x9Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
      length = 4;
      if (lead == 0xF0u) low = 0x90u;
      if (lead == 0xF4u) high = 0x8Fu;
    } else {
      return false;
    }
    if (i + 1 >= n || at(i + 1) < low || at(i + 1) > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if (!continuation(i + k)) return false;
    i += length;
  }
  return true;
}

}  // namespace vellix::core
