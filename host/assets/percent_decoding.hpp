#pragma once

#include <string>
#include <string_view>

namespace vellix::assets {

// Replaces every "%" followed by two hexadecimal digits with the byte they spell. A "%" without
// two hexadecimal digits after it stays as it is.
std::string percent_decode(std::string_view text);

// Makes bytes valid UTF-8: each maximal ill-formed subsequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vellix::assets
