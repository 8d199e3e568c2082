/*
 * Covers the packer from a folder of pages to the generated C++ source. read_page_build gives each
 * file its key and adds the shell aliases, pack_assets compresses the contents and stores equal
 * ones once, and write_table_source and write_depfile write the results as text. The PackerProgram
 * tests run the built executable and look at its exit status, messages and output files, while the
 * others call the steps directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/packer/depfile.hpp"
#include "assets/packer/packed_table.hpp"
#include "assets/packer/page_files.hpp"
#include "assets/packer/table_source.hpp"
#include "fixture_table.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::assets::packer {
namespace {

using test_support::read_bytes;
using test_support::TempDir;
using testing::bytes_of;
using testing::FixtureTable;

namespace fs = std::filesystem;

// Brings the hard cases together: two keys with equal bytes, an empty file, all 256 byte values,
// and a long repetitive text. The 27-byte line is added until the text reaches 100,000 bytes,
// which takes 3,704 lines and gives 100,008 bytes.
PageFiles mixed_files() {
  std::vector<std::uint8_t> every_byte(256);
  for (std::size_t i = 0; i < every_byte.size(); ++i) every_byte[i] = static_cast<std::uint8_t>(i);
  std::string big;
  while (big.size() < 100'000) big += "export const note = \"jot\";\n";
  return {
      {"/a.css", bytes_of(".note{color:#34be7b}")},
      {"/b.css", bytes_of(".note{color:#34be7b}")},
      {"/empty.txt", {}},
      {"/every_byte.bin", every_byte},
      {"/big.js", bytes_of(big)},
  };
}

TEST(PackAssets, StoresIdenticalContentsOnceAndGivesEveryKeyItsBytesBack) {
  const PageFiles files = mixed_files();
  const FixtureTable fixture(files);
  const PackedTable& packed = fixture.packed();

  EXPECT_EQ(packed.assets.size(), 5u);
  // Five keys but four contents, because "/a.css" and "/b.css" hold the same bytes.
  EXPECT_EQ(packed.distinct_count, 4u);
  std::size_t distinct_compressed = 0;
  std::set<std::size_t> offsets;
  for (const PackedAsset& asset : packed.assets) {
    // insert reports true only for an offset not seen before, so a shared stream is counted once.
    // The empty file has an offset of its own too, since even zero bytes of content take up a
    // non-empty Brotli stream.
    if (offsets.insert(asset.offset).second) distinct_compressed += asset.compressed_size;
  }
  EXPECT_EQ(offsets.size(), 4u);
  EXPECT_EQ(packed.contents.size(), distinct_compressed);  // nothing stored twice

  for (const auto& [key, bytes] : files) {
    const auto content = fixture.table().get(key);
    ASSERT_TRUE(content) << key;
    EXPECT_EQ(*content, bytes) << key;
  }
  const auto big = std::find_if(packed.assets.begin(), packed.assets.end(),
                                [](const PackedAsset& a) { return a.key == "/big.js"; });
  ASSERT_NE(big, packed.assets.end());
  // With integer division the limit is 100,008 / 50 = 2,000, so the stream must take fewer than
  // 2,000 bytes.
  EXPECT_LT(big->compressed_size, big->size / 50);  // really compressed
}

TEST(PackAssets, IsDeterministic) {
  const PackedTable first = pack_assets(mixed_files());
  const PackedTable second = pack_assets(mixed_files());
  EXPECT_EQ(first.contents, second.contents);
  // The written source also carries the keys, offsets and sizes, which comparing the contents
  // alone would leave out.
  std::ostringstream first_source;
  std::ostringstream second_source;
  write_table_source(first, first_source);
  write_table_source(second, second_source);
  EXPECT_EQ(first_source.str(), second_source.str());
}

TEST(ShellAliases, ServeTheShellUnderFourMoreKeysStoredOnce) {
  PageFiles files{{"/index.html", bytes_of("<!doctype html>")}, {"/logo.png", bytes_of("png")}};
  add_shell_aliases(files);
  const std::vector<std::string> shell_keys{"/collection.html", "/index.html", "/quicknote.html",
                                            "/settings.html", "/themeeditor.html"};
  for (const std::string& key : shell_keys) {
    ASSERT_TRUE(files.contains(key)) << key;
    EXPECT_EQ(files.at(key), bytes_of("<!doctype html>")) << key;
  }
  // Two files and four aliases make six keys. Five of them share the shell, so with the logo there
  // are two distinct contents.
  EXPECT_EQ(files.size(), 6u);
  EXPECT_EQ(pack_assets(files).distinct_count, 2u);
}

TEST(ShellAliases, RefuseAMissingShellOrAnAliasWithOtherContent) {
  PageFiles no_shell{{"/logo.png", bytes_of("png")}};
  EXPECT_THROW(add_shell_aliases(no_shell), std::runtime_error);

  // A file may already sit under an alias key if it holds the same bytes as the shell. With other
  // bytes, as below, one of two different pages would have to be lost, so the call throws.
  PageFiles same{{"/index.html", bytes_of("shell")}, {"/settings.html", bytes_of("shell")}};
  EXPECT_NO_THROW(add_shell_aliases(same));

  PageFiles other{{"/index.html", bytes_of("shell")}, {"/settings.html", bytes_of("other")}};
  EXPECT_THROW(add_shell_aliases(other), std::runtime_error);
}

TEST(ReadPageBuild, KeysEveryFileByItsPathFromTheRoot) {
  const TempDir dist;
  dist.write("index.html", "<!doctype html>");
  dist.write("_app/version.json", R"({"version":"1"})");
  dist.write("img/dark_window_btns/mdi_close.svg", "<svg/>");
  dist.write("fonts/bootstrap icons.woff2", "wOF2");

  const PageBuild build = read_page_build(dist.path());
  std::vector<std::string> keys;
  for (const auto& [key, bytes] : build.files) keys.push_back(key);
  // Four files were written but eight keys come back... the other four are the shell aliases. The
  // space in the font's name stays as it is, with no percent-encoding.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "/_app/version.json", "/collection.html", "/fonts/bootstrap icons.woff2",
                      "/img/dark_window_btns/mdi_close.svg", "/index.html", "/quicknote.html",
                      "/settings.html", "/themeeditor.html"}));
  EXPECT_EQ(build.files.at("/_app/version.json"), bytes_of(R"({"version":"1"})"));
  // The sources are the files on disk, so the aliases don't count here.
  EXPECT_EQ(build.sources.size(), 4u);
  // Sorting keeps the list independent of the order in which the file system lists the folder.
  EXPECT_TRUE(std::is_sorted(build.sources.begin(), build.sources.end()));
}

TEST(ReadPageBuild, FailsLoudlyWithoutAnIndexHtmlAtTheRoot) {
  const TempDir dist;
  // An index.html in a subfolder must not pass for the shell.
  dist.write("sub/index.html", "<!doctype html>");
  // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
  try {
    (void)read_page_build(dist.path());
    FAIL() << "a page build without index.html was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no index.html"), std::string::npos) << e.what();
  }
  EXPECT_THROW((void)read_page_build(dist.path() / "absent"), std::runtime_error);
}

// Starts the real packer executable. dist holds the page build to pack and work takes its outputs;
// GoogleTest makes a new fixture object for each test, so neither folder is shared between tests.
class PackerProgram : public ::testing::Test {
 protected:
  // Runs the packer on `pages`, writing into the temporary folder; gives its exit status.
  [[nodiscard]] int run_packer(const fs::path& pages) const {
    // The single quotes keep the shell from splitting a path at a space, so no path may itself
    // contain a single quote. The error output goes to a file that stderr_text reads back.
    const std::string command = std::string("'") + VELLIX_ASSET_PACKER + "' '" + pages.string() +
                                "' '" + output().string() + "' '" + depfile().string() + "' 2>'" +
                                (work.path() / "stderr.txt").string() + "' >/dev/null";
    // On POSIX systems this is a wait status and not the plain exit code, so the tests only
    // compare it with 0.
    return std::system(command.c_str());
  }
  [[nodiscard]] fs::path output() const { return work.path() / "table.cpp"; }
  [[nodiscard]] fs::path depfile() const { return work.path() / "table.d"; }
  [[nodiscard]] std::string stderr_text() const { return read_bytes(work.path() / "stderr.txt"); }

  TempDir work;
  TempDir dist;
};

TEST_F(PackerProgram, WritesTheTableSourceAndItsDependencies) {
  dist.write("index.html", "<!doctype html>");
  dist.write("logo.png", "\x89PNG");
  ASSERT_EQ(run_packer(dist.path()), 0) << stderr_text();
  const std::string source = read_bytes(output());
  EXPECT_NE(source.find("const AssetTable& embedded_assets()"), std::string::npos);
  EXPECT_NE(source.find("{\"/themeeditor.html\", {kContents + "), std::string::npos);
  const std::string deps = read_bytes(depfile());
  // With a start position of 0, rfind can match only at the very beginning, so this checks that
  // the text opens with the output path and a colon.
  EXPECT_EQ(deps.rfind(output().generic_string() + ":", 0), 0u) << deps;
  EXPECT_NE(deps.find((dist.path() / "logo.png").generic_string()), std::string::npos) << deps;
}

TEST_F(PackerProgram, FailsWithAMessageAndNoOutputWithoutIndexHtml) {
  dist.write("logo.png", "\x89PNG");
  EXPECT_NE(run_packer(dist.path()), 0);
  EXPECT_NE(stderr_text().find("no index.html"), std::string::npos) << stderr_text();
  // A file left behind by a failed run could pass for a finished one in the next build.
  EXPECT_FALSE(fs::exists(output()));
  EXPECT_FALSE(fs::exists(depfile()));
}

TEST(TableSource, WritesAnyKeyAsAValidStringLiteral) {
  const PackedTable table = pack_assets({{"/a\"b\\c\n\xC3\xA9?", bytes_of("x")}});
  std::ostringstream source;
  write_table_source(table, source);
  // An octal escape ends after three digits, so the next character can't be drawn into it; a hex
  // escape for the quote, "\x22b", would swallow the "b". The two bytes of "é", C3 and A9, become
  // \303 and \251.
  EXPECT_NE(source.str().find(R"({"/a\042b\134c\012\303\251?", {kContents + 0, )"),
            std::string::npos)
      << source.str();
}

TEST(Depfile, EscapesWhatMakeAndNinjaWouldMisread) {
  std::ostringstream out;
  write_depfile("/build/table.cpp", {"/dist/a b#c$d.js", "/dist/index.html"}, out);
  EXPECT_EQ(out.str(), "/build/table.cpp: \\\n  /dist/a\\ b\\#c$$d.js \\\n  /dist/index.html\n");
}

}  // namespace
}  // namespace vellix::assets::packer
