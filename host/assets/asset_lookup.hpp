#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"

namespace vellix::assets {

// Finds the content for a request path, trying in turn `path`, `path` + ".html",
// `path` + "/index.html" and "index.html". The first miss writes the line
// "Asset `{path}` not found; fallback to {path}.html" to `diagnostics`. Nothing when even the
// page shell is missing.
std::optional<std::vector<std::uint8_t>> find_asset(const AssetTable& table, std::string_view path,
                                                    std::ostream& diagnostics);

}  // namespace vellix::assets
