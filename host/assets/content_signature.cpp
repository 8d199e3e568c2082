/*
 * Works out a content type from a body's bytes alone. The signature table is tried first, at fixed
 * offsets in the untouched body, and the first entry whose two parts both match decides. Only
 * after that is leading white space skipped, to look for an HTML opening tag and then for an XML
 * declaration. The results are views of string literals, so they stay valid after the body is
 * gone.
 */
#include "assets/content_signature.hpp"

#include <array>
#include <cctype>
#include <string_view>

namespace vellix::assets {

namespace {

using namespace std::string_view_literals;

// Bytes expected at an offset; an empty `bytes` means "nothing more to check".
struct Part {
  std::size_t offset = 0;
  std::string_view bytes;
};

struct Signature {
  std::string_view content_type;
  Part first;
  // Signatures with a single part leave this as {}: offset 0 with empty bytes matches every body,
  // even an empty one.
  Part second;
};

// First match wins, so narrower signatures come before the general ones they refine.
// Every signature is at least three distinctive bytes: these are tried on style sheets and
// scripts too, and a short one would misjudge ordinary text.
constexpr std::array kSignatures{
    Signature{"image/png", {0, "\x89PNG\r\n\x1A\n"sv}, {}},
    Signature{"image/jpeg", {0, "\xFF\xD8\xFF"sv}, {}},
    Signature{"image/gif", {0, "GIF87a"sv}, {}},
    Signature{"image/gif", {0, "GIF89a"sv}, {}},
    Signature{"image/webp", {0, "RIFF"sv}, {8, "WEBP"sv}},
    Signature{"image/avif", {4, "ftypavif"sv}, {}},
    Signature{"image/vnd.microsoft.icon", {0, "\x00\x00\x01\x00"sv}, {}},
    Signature{"audio/wav", {0, "RIFF"sv}, {8, "WAVE"sv}},
    Signature{"audio/ogg", {0, "OggS"sv}, {}},
    Signature{"audio/flac", {0, "fLaC"sv}, {}},
    Signature{"video/webm", {0, "\x1A\x45\xDF\xA3"sv}, {}},
    Signature{"video/mp4", {4, "ftyp"sv}, {}},
    Signature{"application/pdf", {0, "%PDF-"sv}, {}},
    Signature{"application/zip", {0, "PK\x03\x04"sv}, {}},
    Signature{"application/gzip", {0, "\x1F\x8B\x08"sv}, {}},
    Signature{"application/x-7z-compressed", {0, "7z\xBC\xAF\x27\x1C"sv}, {}},
    Signature{"application/x-ole-storage", {0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv}, {}},
    Signature{"application/font-woff", {0, "wOFF"sv}, {}},
    Signature{"application/font-woff", {0, "wOF2"sv}, {}},
    Signature{"font/ttf", {0, "\x00\x01\x00\x00\x00"sv}, {}},
    Signature{"font/otf", {0, "OTTO"sv}, {}},
    Signature{"application/wasm",
              {0,
               "\x00"
               "asm"sv},
              {}},
    Signature{"application/x-executable",
              {0,
               "\x7F"
               "ELF"sv},
              {}},
    Signature{"text/x-shellscript", {0, "#!/"sv}, {}},
};

// Opening tags that mark an HTML document when followed by a space or ">" (compared without
// regard to case, after leading white space).
constexpr std::array kHtmlOpenings{
    "<!doctype html"sv,
    "<html"sv,
    "<head"sv,
    "<script"sv,
    "<iframe"sv,
    "<h1"sv,
    "<div"sv,
    "<font"sv,
    "<table"sv,
    "<a"sv,
    "<style"sv,
    "<title"sv,
    "<b"sv,
    "<body"sv,
    "<br"sv,
    "<p"sv,
    "<!--"sv,
};

// Views the body without copying it. The explicit length keeps zero bytes, which several
// signatures contain.
std::string_view as_text(std::span<const std::uint8_t> body) {
  return {reinterpret_cast<const char*>(body.data()), body.size()};
}

// The offset test must come first, because substr throws when the offset lies beyond the end. A
// 6-byte body that opens with "RIFF" thus merely fails the part at offset 8.
bool matches(std::string_view text, const Part& part) {
  return part.offset <= text.size() && text.substr(part.offset).starts_with(part.bytes);
}

// Only `text` is folded to lower case, so `lower_prefix` must already be lower case or it can
// never match.
bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for bytes from 0x80 up.
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::tolower(c) != lower_prefix[i]) return false;
  }
  return true;
}

// Text that is empty or nothing but white space gives an empty view, which matches no opening.
std::string_view skip_leading_white_space(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n\r\f"sv);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool is_html_document(std::string_view text) {
  for (const std::string_view opening : kHtmlOpenings) {
    // The size must be strictly greater so that there is a following byte to read; a body that
    // ends right after "<html" does not count.
    if (starts_with_ignoring_case(text, opening) && text.size() > opening.size()) {
      const char after = text[opening.size()];
      // Without this test "<b" would accept any tag starting with b. For "<body>" the entry "<b"
      // sees "o" and is passed over, then "<body" sees ">" and matches.
      if (after == ' ' || after == '>') return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string_view> content_type_by_signature(std::span<const std::uint8_t> body) {
  const std::string_view text = as_text(body);
  for (const Signature& signature : kSignatures) {
    // A WAVE file passes the first part of the WebP entry, as both open with "RIFF", but fails its
    // second part at offset 8, so the loop goes on to the audio/wav entry.
    if (matches(text, signature.first) && matches(text, signature.second)) {
      return signature.content_type;
    }
  }
  const std::string_view opening = skip_leading_white_space(text);
  if (is_html_document(opening)) return "text/html";
  // Unlike the HTML openings, this is compared with regard to case and needs no particular byte
  // after it.
  if (opening.starts_with("<?xml"sv)) return "text/xml";
  return std::nullopt;
}

}  // namespace vellix::assets
