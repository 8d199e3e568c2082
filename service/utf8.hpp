#pragma once

#include <cstddef>
#include <string_view>

namespace vellix::service {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool is_valid_utf8(std::string_view bytes) noexcept;

// The length of the well-formed UTF-8 sequence that starts at `bytes` with a byte that is not
// ASCII, reading at most `available` bytes; 0 when it is not well formed. For scanners that pass
// over ASCII themselves.
std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t available) noexcept;

}  // namespace vellix::service
