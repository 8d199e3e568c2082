#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vellix::assets {

// One asset as the build stores it. Several entries may share the same compressed bytes.
struct AssetEntry {
  std::string_view key;                  // normalised, for example "/index.html"
  std::span<const std::uint8_t> brotli;  // the content, Brotli-compressed
  std::size_t size = 0;                  // the content's decompressed size
};

// An immutable view of the asset table, looked up by exact key with binary search.
// Thread-safe: get() only reads. The entries must outlive the table.
class AssetTable {
 public:
  // Throws std::invalid_argument unless the keys are strictly ascending (sorted, no repeats).
  explicit AssetTable(std::span<const AssetEntry> entries);

  // The decompressed content under the key that `path` normalises to, or nothing. Decompresses
  // on every call; nothing is cached. A path with a ".." component matches nothing. Throws
  // std::runtime_error when a stored content does not decompress, which only a broken build
  // can cause.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

}  // namespace vellix::assets
