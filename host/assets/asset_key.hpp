#pragma once

#include <string>
#include <string_view>

namespace vellix::assets {

// Turns a path into an asset-table key: one leading "/", components split at "/" and "\",
// empty and "." components dropped, ".." components kept. "index.html", "/index.html" and
// "//index.html" all give "/index.html".
std::string asset_key(std::string_view path);

// True when a key has a ".." component; such a key names no asset.
bool has_parent_component(std::string_view key);

}  // namespace vellix::assets
