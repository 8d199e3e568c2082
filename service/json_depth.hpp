#pragma once

#include <cstddef>
#include <string_view>

namespace vellix::service {

// JSON read from outside (page messages, settings files) may nest at most this deep. The JSON
// library copies, compares and writes values recursively, so a text like "[[[[…" a few hundred
// thousand levels deep would overflow the stack; the pages never nest more than a few levels.
inline constexpr std::size_t kMaxJsonDepth = 1000;

// True when the arrays and objects of `text` nest deeper than `limit`. Brackets inside strings
// do not count. Works on any text, JSON or not, in one pass without allocating.
bool nests_deeper_than(std::string_view text, std::size_t limit);

// The description that follows "JSON error: " (or the store's "Failed to deserialize store. ").
inline constexpr std::string_view kTooDeepDescription = "JSON nested deeper than 1000 levels";

}  // namespace vellix::service
