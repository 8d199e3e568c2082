/*
 * Validates UTF-8 by decoding it: is_valid_utf8 steps over ASCII bytes itself and hands every
 * other position to utf8_sequence_length, whose result is either the step to the next character or
 * 0 to stop.
 */
#include "service/utf8.hpp"

namespace vellix::service {

std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t available) noexcept {
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  char32_t code = 0;
  // C0 and C1 could only begin overlong forms, so two-byte leads start at C2 and need no overlong
  // test further down.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to length bytes.
  if (available < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = bytes[k];
    if ((next & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (data[i] < 0x80) {
      ++i;
      continue;
    }
    const auto length = utf8_sequence_length(data + i, bytes.size() - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace vellix::service
