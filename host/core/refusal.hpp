#pragma once

#include <string>
#include <string_view>

namespace vellix::core {

// The answer to an operation this program does not offer, e.g. "fs > readDir not in the
// allowlist". `operation` is already spelled as the page should see it.
std::string not_in_allowlist(std::string_view operation);

}  // namespace vellix::core
