#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "assets/packer/page_files.hpp"

namespace vellix::assets::packer {

// Where one key's content sits in the packed contents.
struct PackedAsset {
  std::string key;
  std::size_t offset = 0;  // into PackedTable::contents
  std::size_t compressed_size = 0;
  std::size_t size = 0;  // before compression
};

// The asset table as the build stores it: each distinct content compressed once, keys
// ascending and pointing into the shared contents.
struct PackedTable {
  std::vector<std::uint8_t> contents;  // the distinct compressed contents, back to back
  std::vector<PackedAsset> assets;     // ascending by key
  std::size_t distinct_count = 0;
  std::size_t distinct_bytes = 0;  // total size of the distinct contents before compression

  // Views of the assets for an AssetTable; valid while this table lives unchanged.
  std::vector<AssetEntry> entries() const;
};

// Compresses the files, storing identical contents once (compared byte for byte).
PackedTable pack_assets(const PageFiles& files);

}  // namespace vellix::assets::packer
