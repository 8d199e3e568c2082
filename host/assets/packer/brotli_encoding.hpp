#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vellix::assets::packer {

// Compresses with Brotli at the highest quality (11). Deterministic: the same bytes always give
// the same stream. Throws std::runtime_error if the encoder fails.
std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> data);

}  // namespace vellix::assets::packer
