// The fixture page build under tests/fixture_dist, packed and compiled by the build exactly as
// the real page build is, read back through embedded_assets().

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/embedded_assets.hpp"
#include "fixture_table.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::assets {
namespace {

using test_support::read_bytes;
using testing::text_of;

// The raw files come from the source tree and serve as the other side of the comparison with the
// compiled-in bytes.
const std::filesystem::path kFixtureDist =
    std::filesystem::path(VELLIX_SOURCE_DIR) / "host/assets/tests/fixture_dist";

TEST(EmbeddedTable, HoldsEveryFixtureFileAndTheShellAliasesInKeyOrder) {
  std::vector<std::string> keys;
  for (const AssetEntry& entry : embedded_assets().entries()) keys.emplace_back(entry.key);
  // The list is in byte order: "2." comes before "_page" because '2' is 0x32 and '_' is 0x5F, and
  // "/_app" comes before "/collection" because '_' sorts below the lower-case letters. A file
  // added to the fixture folder needs its key added here.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "/_app/immutable/assets/2.50456776.css",
                      "/_app/immutable/assets/_page.50456776.css",
                      "/_app/version.json",
                      "/collection.html",
                      "/img/light_window_btns/mdi_close.svg",
                      "/index.html",
                      "/logo.png",
                      "/notes/caf\xC3\xA9 menu.txt",
                      "/quicknote.html",
                      "/settings.html",
                      "/themeeditor.html",
                  }));
}

TEST(EmbeddedTable, GivesBackEachFileByteForByte) {
  struct Case {
    std::string key;
    std::string file;
  };
  // The four alias keys have no file of their own, so they are compared with index.html.
  const auto cases = std::to_array<Case>({
      {"/_app/immutable/assets/2.50456776.css", "_app/immutable/assets/2.50456776.css"},
      {"/_app/immutable/assets/_page.50456776.css", "_app/immutable/assets/_page.50456776.css"},
      {"/_app/version.json", "_app/version.json"},
      {"/img/light_window_btns/mdi_close.svg", "img/light_window_btns/mdi_close.svg"},
      {"/logo.png", "logo.png"},
      {"/notes/caf\xC3\xA9 menu.txt", "notes/caf\xC3\xA9 menu.txt"},
      {"/index.html", "index.html"},
      {"/collection.html", "index.html"},
      {"/quicknote.html", "index.html"},
      {"/settings.html", "index.html"},
      {"/themeeditor.html", "index.html"},
  });
  for (const Case& c : cases) {
    const std::string expected = read_bytes(kFixtureDist / c.file);
    // An empty expected text would prove little about the bytes, so each fixture file must have
    // content.
    ASSERT_FALSE(expected.empty()) << c.file;
    const auto content = embedded_assets().get(c.key);
    ASSERT_TRUE(content) << c.key;
    EXPECT_EQ(text_of(*content), expected) << c.key;
  }
}

TEST(EmbeddedTable, StoresEachDistinctContentOnce) {
  // Searches the entries instead of calling get, since get gives decompressed bytes and only the
  // entry shows where the compressed ones lie. ADD_FAILURE is used because FAIL returns without a
  // value, which a lambda with a result can't do; the empty entry lets the test go on.
  const auto entry = [](std::string_view key) {
    for (const AssetEntry& e : embedded_assets().entries()) {
      if (e.key == key) return e;
    }
    ADD_FAILURE() << "no key " << key;
    return AssetEntry{};
  };
  // Equal addresses mean one shared stream. The pointer outlives the returned entry, because
  // brotli is only a view of the compiled-in bytes.
  const auto* shell = entry("/index.html").brotli.data();
  for (const char* alias :
       {"/collection.html", "/quicknote.html", "/settings.html", "/themeeditor.html"}) {
    EXPECT_EQ(entry(alias).brotli.data(), shell) << alias;
  }
  // Two ordinary files with equal bytes share a stream too, so sharing goes by content and isn't
  // special to the aliases.
  EXPECT_EQ(entry("/_app/immutable/assets/2.50456776.css").brotli.data(),
            entry("/_app/immutable/assets/_page.50456776.css").brotli.data());
  // Guards against the opposite mistake, where every key would point at the same stream.
  EXPECT_NE(entry("/logo.png").brotli.data(), shell);
}

}  // namespace
}  // namespace vellix::assets
