/*
 * Drives OriginHandler from request URL to answer. page_build makes a small set of files with the
 * shell aliases, FixtureTable packs it, and serve runs one request and collects both the
 * AssetAnswer and the diagnostics text. The path itself is tried first, then its ".html" page or
 * the index.html of that folder, and last the shell. An AssetFailure comes only when the shell is
 * missing too or when a stored asset is damaged.
 */
#include "assets/origin_handler.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "fixture_table.hpp"

namespace vellix::assets {
namespace {

using testing::bytes_of;
using testing::FixtureTable;
using testing::text_of;

constexpr std::string_view kShell =
    "<!doctype html>\n<html lang=\"en\"><head><meta http-equiv=\"content-security-policy\" "
    "content=\"\"></head><body><div></div></body></html>\n";
constexpr std::string_view kVersion = R"({"version":"1684434819132"})";
// The length is given because the text holds zero bytes: 8 signature bytes, 4 length bytes and the
// 4 letters "IHDR" make 16.
constexpr std::string_view kLogo = std::string_view("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
// An SVG that opens like an XML document: only the ".svg" rule keeps it "image/svg+xml".
constexpr std::string_view kSvg =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1em\"/>";
constexpr std::string_view kScript = "import{s as t}from\"../chunks/index.js\";";
constexpr std::string_view kDocs = "<!doctype html><title>docs</title>";

packer::PageFiles page_build() {
  packer::PageFiles files{
      {"/index.html", bytes_of(kShell)},
      {"/_app/version.json", bytes_of(kVersion)},
      {"/logo.png", bytes_of(kLogo)},
      {"/img/light_window_btns/mdi_close.svg", bytes_of(kSvg)},
      {"/_app/immutable/entry/start.f0b59131.js", bytes_of(kScript)},
      {"/docs/index.html", bytes_of(kDocs)},
  };
  // Puts the shell under "/settings.html" and three more keys, which is why "/settings" is found
  // through its ".html" fallback.
  packer::add_shell_aliases(files);
  return files;
}

struct Served {
  AssetAnswer answer;
  std::string diagnostics;
};

// Each call has its own handler and stream, so the diagnostics of one request can't show up in the
// next.
Served serve(const AssetTable& table, std::string_view url) {
  std::ostringstream diagnostics;
  const OriginHandler handler(table, diagnostics);
  AssetAnswer answer = handler.handle(url);
  return {std::move(answer), diagnostics.str()};
}

// Expects the decoded path, not the URL. The line appears once and names the ".html" page even
// when that page is missing as well and something else answers, as for "nowhere".
std::string fallback_line(std::string_view p) {
  return "Asset `" + std::string(p) + "` not found; fallback to " + std::string(p) + ".html\n";
}

TEST(OriginHandler, ServesEachUrlWithItsContentTypeAndFallbacks) {
  const FixtureTable fixture(page_build());
  struct Case {
    std::string_view url;
    std::string_view body;
    std::string_view type;
    std::string diagnostics;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  // The last column shows how the body was found: empty means that the path matched directly. For
  // "/docs" there is no "/docs.html", so "/docs/index.html" answers, though the line still speaks
  // of "docs.html". In "%5Fapp" the "%5F" becomes "_" before the lookup, so that request counts as
  // a direct match.
  const auto cases = std::to_array<Case>({
      {"vellix://localhost", kShell, "text/html", ""},
      {"vellix://localhost/", kShell, "text/html", ""},
      {"vellix://localhost/settings", kShell, "text/html", fallback_line("settings")},
      {"vellix://localhost/settings.html", kShell, "text/html", ""},
      {"vellix://localhost/collection/", kShell, "text/html", fallback_line("collection")},
      {"vellix://localhost/themeeditor?id=3", kShell, "text/html", fallback_line("themeeditor")},
      {"vellix://localhost/%5Fapp/version.json", kVersion, "application/json", ""},
      {"vellix://localhost/_app/version.json?a=1#x", kVersion, "application/json", ""},
      {"vellix://localhost/img/light_window_btns/mdi_close.svg", kSvg, "image/svg+xml", ""},
      {"vellix://localhost/logo.png", kLogo, "image/png", ""},
      {"vellix://localhost/_app/immutable/entry/start.f0b59131.js", kScript, "text/javascript", ""},
      // An unknown script gets the shell, typed by the shell's signature, not by ".js".
      {"vellix://localhost/missing.js", kShell, "text/html", fallback_line("missing.js")},
      {"vellix://localhost/nowhere", kShell, "text/html", fallback_line("nowhere")},
      {"vellix://localhost/docs", kDocs, "text/html", fallback_line("docs")},
      // ".." never climbs out, however it is spelled; the shell answers instead.
      {"vellix://localhost/img/../logo.png", kShell, "text/html", fallback_line("img/../logo.png")},
      {"vellix://localhost/%2E%2E/logo.png", kShell, "text/html", fallback_line("../logo.png")},
      {"vellix://localhost/..%5Clogo.png", kShell, "text/html", fallback_line("..\\logo.png")},
      // Another origin gives the empty path, so the shell.
      {"https://example.com/logo.png", kShell, "text/html", ""},
      {"vellix://localhost.evil/logo.png", kShell, "text/html", ""},
      // Bad percent-encoding stays literal; invalid UTF-8 becomes U+FFFD.
      {"vellix://localhost/%zz", kShell, "text/html", fallback_line("%zz")},
      {"vellix://localhost/%FF%FE", kShell, "text/html", fallback_line(fffd + fffd)},
  });
  for (const Case& c : cases) {
    const Served served = serve(fixture.table(), c.url);
    // get_if gives null when the answer is an AssetFailure, and the assertion then ends the test
    // before the pointer is used.
    const auto* response = std::get_if<AssetResponse>(&served.answer);
    ASSERT_NE(response, nullptr) << c.url;
    EXPECT_EQ(text_of(response->body), c.body) << c.url;
    ASSERT_EQ(response->headers.size(), 2u) << c.url;
    EXPECT_EQ(response->headers[0].first, "Content-Type");
    EXPECT_EQ(response->headers[0].second, c.type) << c.url;
    EXPECT_EQ(served.diagnostics, c.diagnostics) << c.url;
  }
}

TEST(OriginHandler, AnswersStatus200WithOwnOriginAndNoPolicyOrCachingHeaders) {
  const FixtureTable fixture(page_build());
  const Served served = serve(fixture.table(), "vellix://localhost/");
  const auto& response = std::get<AssetResponse>(served.answer);
  EXPECT_EQ(response.status, 200);
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // Compares the whole list, so an added header of any kind fails the test, and so does a changed
  // order.
  EXPECT_EQ(response.headers, (Headers{{"Content-Type", "text/html"},
                                       {"Access-Control-Allow-Origin", "vellix://localhost"}}));
  EXPECT_EQ(text_of(response.body), kShell);  // the empty policy element is left as it is
}

TEST(OriginHandler, FailsOnlyWhenThePageShellItselfIsMissing) {
  const FixtureTable fixture({{"/logo.png", bytes_of("png")}});
  struct Case {
    std::string_view url;
    std::string_view message;
  };
  // The message names the path that was looked up, not the URL: the root and a foreign origin have
  // both become "index.html" by then.
  const auto cases = std::to_array<Case>({
      {"vellix://localhost/nowhere", "asset not found: nowhere"},
      {"vellix://localhost/", "asset not found: index.html"},
      {"https://example.com/logo.png", "asset not found: index.html"},
  });
  for (const Case& c : cases) {
    const Served served = serve(fixture.table(), c.url);
    const auto* failure = std::get_if<AssetFailure>(&served.answer);
    ASSERT_NE(failure, nullptr) << c.url;
    EXPECT_EQ(failure->message, c.message);
  }
  // A direct match needs no shell, so this request still succeeds.
  EXPECT_TRUE(std::holds_alternative<AssetResponse>(
      serve(fixture.table(), "vellix://localhost/logo.png").answer));
}

TEST(OriginHandler, DamagedContentFailsTheRequestInsteadOfServingTheShell) {
  const FixtureTable good({{"/index.html", bytes_of(kShell)}});
  const std::array<std::uint8_t, 3> garbage{0xFF, 0xFF, 0xFF};
  // Made by hand because FixtureTable packs only valid streams. "/broken.js" must come first to
  // keep the keys ascending, and the second entry views bytes owned by good, which has to outlive
  // the table.
  const std::array<AssetEntry, 2> entries{{{"/broken.js", garbage, 10}, good.table().entries()[0]}};
  const AssetTable table(entries);
  const Served served = serve(table, "vellix://localhost/broken.js");
  const auto* failure = std::get_if<AssetFailure>(&served.answer);
  ASSERT_NE(failure, nullptr);
  // The message must name the key, so that the damaged asset can be found; the rest of the wording
  // is left open.
  EXPECT_NE(failure->message.find("/broken.js"), std::string::npos) << failure->message;
  // No fallback line may appear: the key was found, so damage doesn't count as a miss, although a
  // working shell is in the table.
  EXPECT_EQ(served.diagnostics, "");
}

}  // namespace
}  // namespace vellix::assets
