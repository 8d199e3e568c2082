/*
 * Declares a one-shot SHA-384 whose 48 bytes come back raw, not as hex.
 */
#pragma once

#include <array>
#include <string_view>

namespace vellix::storage {

using Sha384Digest = std::array<unsigned char, 48>;

Sha384Digest sha384(std::string_view bytes);

}  // namespace vellix::storage
