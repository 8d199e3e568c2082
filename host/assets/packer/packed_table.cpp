/*
 * Builds the table in key order, appending each new content's compressed bytes to one shared
 * vector and recording offsets into it. Entries with spans are made from those offsets on request.
 */
#include "assets/packer/packed_table.hpp"

#include <algorithm>
#include <map>
#include <span>
#include <utility>

#include "assets/packer/brotli_encoding.hpp"

namespace vellix::assets::packer {

namespace {

// std::span has no ordering of its own, so the map needs this one. It compares the bytes viewed,
// not the addresses, which is what makes equal files meet.
struct ByteOrder {
  bool operator()(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  }
};

}  // namespace

std::vector<AssetEntry> PackedTable::entries() const {
  std::vector<AssetEntry> out;
  out.reserve(assets.size());
  // Spans are made only here because `contents` may reallocate while it grows; offsets survive
  // that, pointers would not.
  const std::span<const std::uint8_t> all(contents);
  for (const PackedAsset& asset : assets) {
    out.push_back({asset.key, all.subspan(asset.offset, asset.compressed_size), asset.size});
  }
  return out;
}

PackedTable pack_assets(const PageFiles& files) {
  PackedTable table;
  // Raw content (viewed in `files`) to the offset and size of its compressed form.
  std::map<std::span<const std::uint8_t>, std::pair<std::size_t, std::size_t>, ByteOrder> stored;
  for (const auto& [key, bytes] : files) {  // PageFiles is ordered, so keys come out ascending
    // Looking up before compressing means a repeated content costs no second compression; its
    // asset reuses the stored offset and size.
    auto [it, inserted] = stored.try_emplace(std::span<const std::uint8_t>(bytes));
    if (inserted) {
      const std::vector<std::uint8_t> compressed = brotli_compress(bytes);
      // The offset must be taken before the append: with 100 bytes stored and 40 new ones, this
      // records {100, 40} and the next content starts at 140.
      it->second = {table.contents.size(), compressed.size()};
      table.contents.insert(table.contents.end(), compressed.begin(), compressed.end());
      ++table.distinct_count;
      table.distinct_bytes += bytes.size();
    }
    table.assets.push_back({key, it->second.first, it->second.second, bytes.size()});
  }
  return table;
}

}  // namespace vellix::assets::packer
