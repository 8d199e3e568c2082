#include "assets/percent_decoding.hpp"

#include <optional>

namespace vellix::assets {

namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Bounds of the second byte of a sequence by its lead byte; later bytes are always 80..BF.
// These exclude overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
  int length = 0;  // 0: not a valid lead byte
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
};

Lead classify(unsigned char b) {
  if (b < 0x80) return {1};
  if (b >= 0xC2 && b <= 0xDF) return {2};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && text.size() - i >= 3) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        out += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte_at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const Lead lead = classify(byte_at(i));
    if (lead.length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    // Accept continuation bytes while they fit; stop at the first that does not.
    std::size_t taken = 1;
    while (taken < static_cast<std::size_t>(lead.length) && i + taken < bytes.size()) {
      const unsigned char b = byte_at(i + taken);
      const unsigned char min = taken == 1 ? lead.second_min : 0x80;
      const unsigned char max = taken == 1 ? lead.second_max : 0xBF;
      if (b < min || b > max) break;
      ++taken;
    }
    if (taken == static_cast<std::size_t>(lead.length)) {
      out.append(bytes.substr(i, taken));
    } else {
      out += kReplacement;  // one replacement for the whole truncated sequence
    }
    i += taken;
  }
  return out;
}

}  // namespace vellix::assets
