// Feeds arbitrary URLs to the own-origin request handler over a small packed table, and
// arbitrary bytes to the Brotli decoder the handler relies on. Checks that an answer is always
// either a table entry's exact content or a failure, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "assets/brotli_decoding.hpp"
#include "assets/origin_handler.hpp"
#include "assets/packer/packed_table.hpp"
#include "assets/packer/page_files.hpp"

namespace {

using vellix::assets::packer::PageFiles;

std::vector<std::uint8_t> bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

PageFiles fixture_files() {
  PageFiles files{
      {"/index.html", bytes("<!doctype html><title>shell</title>")},
      {"/_app/version.json", bytes("{\"version\":\"1\"}")},
      {"/_app/immutable/entry/start.js", bytes("export const start = 1;")},
      {"/notes/caf\xc3\xa9 menu.txt", bytes("soup")},
      {"/img/close.svg", bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")},
      {"/empty.txt", {}},
  };
  vellix::assets::packer::add_shell_aliases(files);
  return files;
}

struct Fixture {
  PageFiles files = fixture_files();
  vellix::assets::packer::PackedTable packed = vellix::assets::packer::pack_assets(files);
  std::vector<vellix::assets::AssetEntry> entries = packed.entries();
  vellix::assets::AssetTable table{entries};
  std::set<std::vector<std::uint8_t>> contents;
  Fixture() {
    for (const auto& [key, content] : files) contents.insert(content);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Fixture fixture;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    // Brotli: the first two bytes after the selector give the expected size.
    if (rest.size() < 2) return 0;
    const auto expected = static_cast<std::size_t>(static_cast<std::uint8_t>(rest[0])) << 8 |
                          static_cast<std::uint8_t>(rest[1]);
    const auto* stream = reinterpret_cast<const std::uint8_t*>(rest.data() + 2);
    auto out = vellix::assets::brotli_decompress({stream, rest.size() - 2}, expected);
    if (out && out->size() != expected) std::abort();
    return 0;
  }
  std::ostringstream diagnostics;
  const vellix::assets::OriginHandler handler(fixture.table, diagnostics);
  const std::string url =
      (data[0] & 2) ? "vellix://localhost/" + std::string(rest) : std::string(rest);
  const auto answer = handler.handle(url);
  if (const auto* response = std::get_if<vellix::assets::AssetResponse>(&answer)) {
    if (!fixture.contents.contains(response->body)) {
      std::fprintf(stderr, "served bytes that are in no table entry for %s\n", url.c_str());
      std::abort();
    }
  }
  return 0;
}
