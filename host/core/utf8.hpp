#pragma once

#include <string_view>

namespace vellix::core {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool is_valid_utf8(std::string_view bytes);

}  // namespace vellix::core
