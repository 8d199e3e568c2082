/*
 * Gives the tests conversions between text and bytes, and an in-memory AssetTable packed from raw
 * files by the real packer code.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"
#include "assets/packer/packed_table.hpp"
#include "assets/packer/page_files.hpp"

namespace vellix::assets::testing {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// An asset table packed in memory from raw files, exactly as the packer packs a page build.
class FixtureTable {
 public:
  explicit FixtureTable(const packer::PageFiles& files)
      : packed_(packer::pack_assets(files)), entries_(packed_.entries()), table_(entries_) {}
  // The entries view bytes held by packed_, so a copied fixture would still point into the
  // original.
  FixtureTable(const FixtureTable&) = delete;
  FixtureTable& operator=(const FixtureTable&) = delete;

  const AssetTable& table() const { return table_; }
  const packer::PackedTable& packed() const { return packed_; }

 private:
  // The order of these members matters: each is built from the one above it.
  packer::PackedTable packed_;
  std::vector<AssetEntry> entries_;
  AssetTable table_;
};

}  // namespace vellix::assets::testing
