#include "assets/brotli_decoding.hpp"

#include <brotli/decode.h>

namespace vellix::assets {

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed,
                                                           std::size_t size) {
  // One spare byte: a stream that decodes to more than `size` then shows up as a size mismatch
  // instead of an ambiguous "needs more output" result, and the buffer is never null.
  std::vector<std::uint8_t> out(size + 1);
  std::size_t decoded = out.size();
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded, out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != size) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace vellix::assets
