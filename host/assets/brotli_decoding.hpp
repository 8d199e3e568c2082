#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vellix::assets {

// Decompresses a Brotli stream whose decompressed size is known in advance. Gives nothing when
// the stream is damaged or does not decode to exactly `size` bytes.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed,
                                                           std::size_t size);

}  // namespace vellix::assets
