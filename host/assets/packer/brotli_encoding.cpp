/*
 * Compresses a whole buffer in one call, into an output sized for the worst case and then cut to
 * the length really written.
 */
#include "assets/packer/brotli_encoding.hpp"

#include <brotli/encode.h>

#include <stdexcept>

namespace vellix::assets::packer {

std::vector<std::uint8_t> brotli_compress(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()));
  std::size_t written = out.size();
  // The size bound is 0 when it would not fit in size_t, so an empty buffer means failure, not
  // empty input.
  if (out.empty() ||
      !BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             data.size(), data.data(), &written, out.data())) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(written);
  return out;
}

}  // namespace vellix::assets::packer
