// Feeds arbitrary bytes to visible_text as a note's markup. Checks that the text is one the index
// can hold as it is: no longer than the markup (no reference grows), white space collapsed to
// single spaces with none at either end, UTF-8 without a no-break space whenever the markup is
// UTF-8, and read again unchanged when it holds nothing read otherwise ('<', '&', a no-break
// space, which bytes of broken UTF-8 on either side of a tag can make).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/search/visible_text.hpp"

namespace {

bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07U;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0U) != 0x80) return false;
      code = (code << 6U) | (next & 0x3FU);
    }
    const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

void fail(const char* what, std::string_view markup, std::string_view text) {
  std::fprintf(stderr, "%s\nmarkup: %.*s\ntext:   %.*s\n", what, static_cast<int>(markup.size()),
               markup.data(), static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  const auto text = vellix::storage::visible_text(markup);

  if (text.size() > markup.size()) fail("the text is longer than its markup", markup, text);
  if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
    fail("a space at an end of the text", markup, text);
  if (text.find("  ") != std::string::npos) fail("two spaces in a row", markup, text);
  if (text.find_first_of("\t\n\r\f") != std::string::npos)
    fail("white space other than a space", markup, text);
  const bool no_break_space = text.find("\u00A0") != std::string::npos;
  if (is_utf8(markup)) {
    if (!is_utf8(text)) fail("UTF-8 markup gave other text", markup, text);
    if (no_break_space) fail("a no-break space", markup, text);
  }
  if (text.find_first_of("<&") == std::string::npos && !no_break_space &&
      vellix::storage::visible_text(text) != text)
    fail("text without markup changed when read again", markup, text);
  return 0;
}
