#pragma once

#include <string>
#include <string_view>

namespace vellix::assets {

// The asset path a request URL asks for: query and fragment cut off, the own origin removed
// (another origin gives the empty path), one closing "/" dropped, percent-decoded with invalid
// UTF-8 replaced by U+FFFD, then "index.html" for the empty path and otherwise the path without
// its leading "/". "vellix://localhost/_app/version.json?a=1" gives "_app/version.json".
std::string request_path(std::string_view url);

}  // namespace vellix::assets
