/*
 * Checks once, on construction, that the keys ascend strictly, because the lookup's binary search
 * relies on that order. A lookup normalises the path, refuses parent components, finds the entry
 * and decompresses it into a buffer of its own.
 */
#include "assets/asset_table.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "assets/asset_key.hpp"
#include "assets/brotli_decoding.hpp"

namespace vellix::assets {

AssetTable::AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {
  // The negated "less than" catches equal neighbours as well as descending ones, so a duplicate
  // key is rejected too.
  const auto out_of_order =
      std::adjacent_find(entries_.begin(), entries_.end(),
                         [](const AssetEntry& a, const AssetEntry& b) { return !(a.key < b.key); });
  if (out_of_order != entries_.end()) {
    throw std::invalid_argument("asset table keys are not strictly ascending at `" +
                                std::string(out_of_order->key) + "`");
  }
}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view path) const {
  const std::string key = asset_key(path);
  // Never resolve upwards, even though no stored key could match; the table is all there is.
  if (has_parent_component(key)) return std::nullopt;
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), key,
                       [](const AssetEntry& e, const std::string& k) { return e.key < k; });
  // The search gives the first key not below the wanted one: with "/a" and "/c" stored, looking
  // for "/b" lands on "/c", so equality must still be checked.
  if (it == entries_.end() || it->key != key) return std::nullopt;
  auto content = brotli_decompress(it->brotli, it->size);
  if (!content) throw std::runtime_error("asset `" + key + "` is damaged in the asset table");
  return content;
}

}  // namespace vellix::assets
