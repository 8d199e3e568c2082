/*
 * Pins down how the content type of an asset is chosen. content_type_by_signature looks at the
 * opening bytes and may give nothing, content_type_by_suffix looks at the path and falls back to
 * "text/html", and content_type joins the two. The signature wins over the suffix, except that a
 * path ending in ".svg" is typed by its path alone.
 */
#include "assets/content_type.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

#include "assets/content_signature.hpp"
#include "fixture_table.hpp"

namespace vellix::assets {
namespace {

using namespace std::string_view_literals;
using testing::bytes_of;

TEST(ContentSignature, RecognisesFormatsByTheirOpeningBytes) {
  struct Case {
    std::string_view body;
    std::optional<std::string_view> type;
  };
  // The sv suffix matters because many bodies hold zero bytes, and a view made from a plain char
  // pointer would end at the first one. The "ftyp" literals are split because a hex escape takes
  // in every hex digit that follows, so "\x20f" would be read as a single value. "RIFF" alone
  // decides nothing: the four letters at offset 8 do, with WEBP and WAVE known and AVI not.
  const auto cases = std::to_array<Case>({
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "image/png"},
      {"\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
      {"GIF89a..."sv, "image/gif"},
      {"RIFF\x10\0\0\0WEBPVP8 "sv, "image/webp"},
      {"RIFF\x10\0\0\0WAVEfmt "sv, "audio/wav"},
      {"\0\0\0\x20"
       "ftypavif"sv,
       "image/avif"},
      {"\0\0\0\x20"
       "ftypisom"sv,
       "video/mp4"},
      {"\0\0\x01\0\x01\0"sv, "image/vnd.microsoft.icon"},
      {"wOFF\0\x01\0\0"sv, "application/font-woff"},
      {"wOF2\0\x01\0\0"sv, "application/font-woff"},
      {"%PDF-1.7"sv, "application/pdf"},
      {"PK\x03\x04\x14\0"sv, "application/zip"},
      {"\x1F\x8B\x08\0"sv, "application/gzip"},
      {"\0asm\x01\0\0\0"sv, "application/wasm"},
      {"#!/bin/sh\necho hi\n"sv, "text/x-shellscript"},
      {R"(<?xml version="1.0"?><svg/>)"sv, "text/xml"},
      // HTML by its opening tag, in any case, after white space, closed by " " or ">".
      {"<!doctype html>\n<html>"sv, "text/html"},
      {"<!DOCTYPE HTML PUBLIC"sv, "text/html"},
      {" \t\r\n<HTML lang=\"en\">"sv, "text/html"},
      {"<p>hello"sv, "text/html"},
      {"<!-- note -->"sv, "text/html"},
      {"<b>bold</b>"sv, "text/html"},
      // Not a signature.
      {"<htmlx>"sv, std::nullopt},
      {"<bx>"sv, std::nullopt},
      {"<p"sv, std::nullopt},
      {R"(<svg xmlns="http://www.w3.org/2000/svg">)"sv, std::nullopt},
      {"RIFF\x10\0\0\0AVI "sv, std::nullopt},
      {"\x89PN"sv, std::nullopt},
      {".note{color:red}"sv, std::nullopt},
      {R"({"version":"1"})"sv, std::nullopt},
      {R"(import{a as b}from"./x.js";)"sv, std::nullopt},
      {""sv, std::nullopt},
  });
  for (const Case& c : cases) {
    EXPECT_EQ(content_type_by_signature(bytes_of(c.body)), c.type) << c.body;
  }
}

TEST(ContentType, SuffixTableDecidesWhenNoSignatureMatches) {
  struct Case {
    std::string_view path;
    std::string_view type;
  };
  // The suffix is what follows the last "." of the whole path. "a.tar.gz" therefore goes by "gz"
  // and "v1.2/readme" by "2/readme"; neither is known, so both end at the "text/html" default.
  const auto cases = std::to_array<Case>({
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"_app/immutable/entry/start.f0b59131.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"_app/version.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},
      {"a.svg", "image/svg+xml"},
      {"a.mp4", "video/mp4"},
      {"settings", "text/html"},  // no "." at all
      {"a.JSON", "text/html"},    // suffixes match exactly
      {"a.tar.gz", "text/html"},
      {"v1.2/readme", "text/html"},  // the last "." may sit in a folder name
      {"a.", "text/html"},
  });
  for (const Case& c : cases) {
    EXPECT_EQ(content_type_by_suffix(c.path), c.type) << c.path;
    // This body matches no signature, so content_type must agree with the suffix table for every
    // path.
    EXPECT_EQ(content_type(c.path, bytes_of("plain text body")), c.type) << c.path;
  }
}

TEST(ContentType, SignatureComesFirstExceptForSvgPaths) {
  struct Case {
    std::string_view path;
    std::string_view body;
    std::string_view type;
  };
  // In the first row a script path carries an HTML body, as when the shell answers for an unknown
  // script, and must not be typed as a script. The last row shows that ".svg" counts only at the
  // very end of the path: "img/odd.svg.js" is typed by its bytes again.
  const auto cases = std::to_array<Case>({
      {"missing.js", "<!doctype html><html>", "text/html"},
      {"logo.png", "\x89PNG\r\n\x1A\n", "image/png"},
      {"data.json", "\x89PNG\r\n\x1A\n", "image/png"},
      {"font.woff2", "wOF2\0\x01"sv, "application/font-woff"},
      {"img/mdi_close.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
      {"img/odd.svg", "<html><svg/></html>", "image/svg+xml"},
      {"img/odd.svg", "\x89PNG\r\n\x1A\n", "image/svg+xml"},
      {"img/odd.svg.js", "<html><svg/></html>", "text/html"},
  });
  for (const Case& c : cases) {
    EXPECT_EQ(content_type(c.path, bytes_of(c.body)), c.type) << c.path << " " << c.body;
  }
}

}  // namespace
}  // namespace vellix::assets
