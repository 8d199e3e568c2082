/*
 * Checks the lookup rules of AssetTable on tables made in two ways: FixtureTable packs plain text
 * into valid streams, while hand-made AssetEntry arrays give key orders, sizes and streams that
 * must be refused. An unknown key gives an empty result from get, a bad key order throws from the
 * constructor, and content that doesn't decompress to its recorded size throws from get.
 */
#include "assets/asset_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "fixture_table.hpp"

namespace vellix::assets {
namespace {

using testing::bytes_of;
using testing::FixtureTable;
using testing::text_of;

TEST(AssetTable, GetsDecompressedContentUnderEveryPathSpellingOfTheKey) {
  const FixtureTable fixture({{"/index.html", bytes_of("<!doctype html>shell")},
                              {"/_app/version.json", bytes_of(R"({"version":"1"})")}});
  for (const char* path : {"index.html", "/index.html", "//index.html", "\\index.html"}) {
    const auto content = fixture.table().get(path);
    ASSERT_TRUE(content) << path;
    EXPECT_EQ(text_of(*content), "<!doctype html>shell") << path;
  }
  EXPECT_EQ(text_of(*fixture.table().get("_app\\version.json")), R"({"version":"1"})");
  // Neither the tail of a key nor a key without its ".html" matches; the ".html" fallback is the
  // work of OriginHandler, not of the table.
  EXPECT_FALSE(fixture.table().get("version.json"));
  EXPECT_FALSE(fixture.table().get("index"));
}

TEST(AssetTable, ParentComponentsMatchNothingEvenWhenStoredLiterally) {
  // The key with ".." really is in the table, so the misses below come from the rule about ".."
  // and not from an absent entry.
  const FixtureTable fixture({{"/logo.png", bytes_of("png")}, {"/img/../logo.png", bytes_of("x")}});
  EXPECT_FALSE(fixture.table().get("img/../logo.png"));
  EXPECT_FALSE(fixture.table().get("/img/../logo.png"));
  EXPECT_FALSE(fixture.table().get("img/./../logo.png"));
  EXPECT_TRUE(fixture.table().get("./logo.png"));
}

TEST(AssetTable, RejectsKeysThatAreNotStrictlyAscending) {
  const std::array<std::uint8_t, 1> empty_stream{0x06};  // Brotli for zero bytes
  const std::array<AssetEntry, 2> unsorted{{{"/b", empty_stream, 0}, {"/a", empty_stream, 0}}};
  const std::array<AssetEntry, 2> repeated{{{"/a", empty_stream, 0}, {"/a", empty_stream, 0}}};
  EXPECT_THROW(AssetTable{unsorted}, std::invalid_argument);
  EXPECT_THROW(AssetTable{repeated}, std::invalid_argument);
  const std::array<AssetEntry, 2> sorted{{{"/a", empty_stream, 0}, {"/b", empty_stream, 0}}};
  const AssetTable table(sorted);
  ASSERT_TRUE(table.get("b"));
  EXPECT_TRUE(table.get("b")->empty());
}

TEST(AssetTable, DamagedContentIsAnErrorNotAMiss) {
  const std::array<std::uint8_t, 4> garbage{0xFF, 0x00, 0x12, 0x34};
  const FixtureTable good({{"/a.js", bytes_of("let a = 1;")}});
  const AssetEntry& real = good.table().entries()[0];
  // The text is 10 bytes long, so "/a.js" records 11 and "/b.js" 9 around the same valid stream.
  // The keys must stay ascending, or the constructor would throw before get is reached.
  const std::array<AssetEntry, 3> entries{{
      {"/a.js", real.brotli, real.size + 1},  // stream shorter than the recorded size
      {"/b.js", real.brotli, real.size - 1},  // stream longer than the recorded size
      {"/c.js", garbage, 4},
  }};
  const AssetTable table(entries);
  for (const char* key : {"a.js", "b.js", "c.js"}) {
    EXPECT_THROW((void)table.get(key), std::runtime_error) << key;
  }
}

}  // namespace
}  // namespace vellix::assets
