/*
 * Pins down how request_path gets a lookup path from a full URL: the origin must match as a whole,
 * the query and fragment are cut off, percent-encoding is decoded and one closing "/" is dropped.
 * A foreign origin and an empty path both give "index.html".
 */
#include "assets/request_path.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace vellix::assets {
namespace {

TEST(RequestPath, TurnsRequestUrlsIntoAssetPaths) {
  struct Case {
    std::string_view url;
    std::string_view path;
  };
  const auto cases = std::to_array<Case>({
      {"vellix://localhost", "index.html"},
      {"vellix://localhost/", "index.html"},
      {"vellix://localhost/?x=1", "index.html"},
      {"vellix://localhost/settings", "settings"},
      {"vellix://localhost/settings/", "settings"},
      {"vellix://localhost//", ""},  // only one closing "/" is dropped
      {"vellix://localhost/_app/version.json?a=1#x", "_app/version.json"},
      {"vellix://localhost/a#b?c", "a"},
      {"vellix://localhost/%5Fapp/version.json", "_app/version.json"},
      {"vellix://localhost/a%2Fb", "a/b"},
      {"vellix://localhost/caf%C3%A9", "caf\xC3\xA9"},
      {"vellix://localhost/%FF.js", "\xEF\xBF\xBD.js"},
      {"vellix://localhost/%2e%2e/secret", "../secret"},
      {"vellix://localhost/assets/font.woff2?v=1.10.5", "assets/font.woff2"},
      // Any other origin gives the empty path, served as the shell.
      {"https://example.com/logo.png", "index.html"},
      {"vellix://localhost.evil/logo.png", "index.html"},
      {"vellix://localhost:8080/logo.png", "index.html"},
      {"vellix://other/logo.png", "index.html"},
      {"", "index.html"},
  });
  for (const Case& c : cases) EXPECT_EQ(request_path(c.url), c.path) << c.url;
}

}  // namespace
}  // namespace vellix::assets
