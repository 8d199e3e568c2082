#include "storage/search/visible_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace vellix::storage {

namespace {

// Named references of what notes hold: those the editor writes when it serialises its text
// (amp, lt, gt, nbsp, quot) and the common ones pasted or imported markup spells out. Any other
// name stays as it was written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kNamedReferences{{
    {"amp", "&"},         {"lt", "<"},          {"gt", ">"},          {"quot", "\""},
    {"apos", "'"},        {"nbsp", " "},        {"shy", ""},          {"copy", "\u00A9"},
    {"reg", "\u00AE"},    {"trade", "\u2122"},  {"hellip", "\u2026"}, {"mdash", "\u2014"},
    {"ndash", "\u2013"},  {"lsquo", "\u2018"},  {"rsquo", "\u2019"},  {"ldquo", "\u201C"},
    {"rdquo", "\u201D"},  {"laquo", "\u00AB"},  {"raquo", "\u00BB"},  {"bull", "\u2022"},
    {"middot", "\u00B7"}, {"deg", "\u00B0"},    {"euro", "\u20AC"},   {"pound", "\u00A3"},
    {"times", "\u00D7"},  {"divide", "\u00F7"}, {"aacute", "\u00E1"}, {"eacute", "\u00E9"},
    {"iacute", "\u00ED"}, {"oacute", "\u00F3"}, {"uacute", "\u00FA"}, {"agrave", "\u00E0"},
    {"egrave", "\u00E8"}, {"ecirc", "\u00EA"},  {"auml", "\u00E4"},   {"ouml", "\u00F6"},
    {"uuml", "\u00FC"},   {"szlig", "\u00DF"},  {"ccedil", "\u00E7"}, {"ntilde", "\u00F1"},
}};

// Elements that begin a new line or block: the words on either side of one are separate words.
constexpr std::array<std::string_view, 24> kSeparatingElements{
    "br", "div", "p",  "li", "ul",    "ol",  "tr",         "td", "th", "h1",  "h2",      "h3",
    "h4", "h5",  "h6", "hr", "table", "pre", "blockquote", "dt", "dd", "img", "section", "article"};

// U+00A0 in UTF-8: shown as a space, as &nbsp; is.
constexpr std::string_view kNoBreakSpace = "\u00A0";

bool is_ascii_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

void append_utf8(std::string& out, std::uint32_t code) {
  // NUL, surrogates and values beyond Unicode are shown as the replacement character by HTML too.
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Builds the text, making every run of white space one space and leaving none at either end.
class TextBuilder {
 public:
  void text(std::string_view piece) {
    for (const char c : piece) {
      if (is_space(c)) {
        space();
      } else {
        if (pending_space_ && !out_.empty()) out_ += ' ';
        pending_space_ = false;
        out_ += c;
      }
    }
  }
  void code_point(std::uint32_t code) {
    std::string encoded;
    append_utf8(encoded, code == 0xA0 ? ' ' : code);
    text(encoded);
  }
  void space() { pending_space_ = true; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  bool pending_space_ = false;
};

// The longest name in kNamedReferences: a ';' further on ends no named reference.
constexpr std::size_t kLongestReferenceName =
    std::ranges::max(kNamedReferences, {}, [](const auto& entry) {
      return entry.first.size();
    }).first.size();

bool is_digit_of(char c, bool hex) {
  return is_ascii_digit(c) || (hex && lower(c) >= 'a' && lower(c) <= 'f');
}

// Reads the character reference at markup[at] ('&'); returns the characters consumed, 0 when it
// is not one (the '&' is then text). Looks no further than the reference's own characters, so
// that text with many a '&' is read in one pass.
std::size_t read_reference(std::string_view markup, std::size_t at, TextBuilder& out) {
  const auto body = markup.substr(at + 1);
  if (body.starts_with('#')) {
    const bool hex = body.size() > 1 && lower(body[1]) == 'x';
    const std::size_t first_digit = hex ? 2 : 1;
    const std::uint32_t base = hex ? 16 : 10;
    std::uint32_t code = 0;
    auto end = first_digit;
    for (; end < body.size() && is_digit_of(body[end], hex); ++end) {
      const char c = lower(body[end]);
      const auto digit = static_cast<std::uint32_t>(is_ascii_digit(c) ? c - '0' : c - 'a' + 10);
      // Any number of digits may follow; every value past Unicode reads the same.
      code = std::min<std::uint32_t>(code * base + digit, 0x110000);
    }
    if (end == first_digit || end == body.size() || body[end] != ';') return 0;
    out.code_point(code);
    return end + 2;
  }
  const auto semicolon = body.substr(0, kLongestReferenceName + 1).find(';');
  if (semicolon == std::string_view::npos) return 0;
  const auto name = body.substr(0, semicolon);
  for (const auto& [known, characters] : kNamedReferences) {
    if (name == known) {
      out.text(characters);
      return name.size() + 2;
    }
  }
  return 0;
}

// The name of the tag whose text starts at markup[at] (after '<' or '</').
std::string_view tag_name(std::string_view markup, std::size_t at) {
  auto end = at;
  while (end < markup.size() && (is_ascii_alpha(markup[end]) || is_ascii_digit(markup[end]))) ++end;
  return markup.substr(at, end - at);
}

// Where the tag starting at markup[at] ('<') ends: past its '>', skipping quoted attribute
// values; the end of the markup when it is not closed.
std::size_t tag_end(std::string_view markup, std::size_t at) {
  char quote = 0;
  for (auto i = at + 1; i < markup.size(); ++i) {
    const char c = markup[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return markup.size();
}

// Past the end tag of a raw text element (script, style) whose contents start at `at`.
std::size_t raw_text_end(std::string_view markup, std::size_t at, std::string_view name) {
  for (auto close = markup.find("</", at); close != std::string_view::npos;
       close = markup.find("</", close + 2)) {
    if (equals_ignoring_case(tag_name(markup, close + 2), name)) return tag_end(markup, close);
  }
  return markup.size();
}

bool separates_words(std::string_view name) {
  return std::ranges::any_of(kSeparatingElements,
                             [name](std::string_view e) { return equals_ignoring_case(e, name); });
}

}  // namespace

std::string visible_text(std::string_view markup) {
  TextBuilder out;
  std::size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (markup.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
      out.space();
      i += kNoBreakSpace.size();
      continue;
    }
    if (c == '&') {
      const auto used = read_reference(markup, i, out);
      if (used == 0) {
        out.text("&");
        ++i;
      } else {
        i += used;
      }
      continue;
    }
    const bool opens_tag = c == '<' && i + 1 < markup.size() &&
                           (is_ascii_alpha(markup[i + 1]) || markup[i + 1] == '/' ||
                            markup[i + 1] == '!' || markup[i + 1] == '?');
    if (!opens_tag) {
      out.text(markup.substr(i, 1));
      ++i;
      continue;
    }
    if (markup.substr(i, 4) == "<!--") {
      // From the comment's own dashes: "<!-->" and "<!--->" are empty comments, as in HTML.
      const auto end = markup.find("-->", i + 2);
      i = end == std::string_view::npos ? markup.size() : end + 3;
      continue;
    }
    const bool closing = markup[i + 1] == '/';
    const auto name = tag_name(markup, i + (closing ? 2 : 1));
    const auto end = tag_end(markup, i);
    if (separates_words(name)) out.space();
    if (!closing && (equals_ignoring_case(name, "script") || equals_ignoring_case(name, "style"))) {
      i = raw_text_end(markup, end, name);
    } else {
      i = end;
    }
  }
  return out.take();
}

}  // namespace vellix::storage
