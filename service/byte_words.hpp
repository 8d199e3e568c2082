#pragma once

#include <cstdint>
#include <cstring>

namespace vellix::service {

// Looking at eight bytes of a text at a time: answers are large, and most of their bytes need
// neither quoting nor escaping, so whole words of them can be passed over at once.
namespace byte_words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;

// The eight bytes at `bytes`, in memory order.
inline std::uint64_t load(const void* bytes) noexcept {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether some byte of `word` is zero.
constexpr bool has_zero(std::uint64_t word) noexcept {
  return ((word - kOnes) & ~word & kHighs) != 0;
}

// Whether some byte of `word` equals `byte`.
constexpr bool has_byte(std::uint64_t word, unsigned char byte) noexcept {
  return has_zero(word ^ (kOnes * byte));
}

// Whether some byte of `word` is below `limit` (at most 128).
constexpr bool has_byte_below(std::uint64_t word, unsigned char limit) noexcept {
  return ((word - kOnes * limit) & ~word & kHighs) != 0;
}

// Whether some byte of `word` has its high bit set (is not ASCII).
constexpr bool has_high_byte(std::uint64_t word) noexcept {
  return (word & kHighs) != 0;
}

}  // namespace byte_words
}  // namespace vellix::service
