/*
 * Looks up a request path from the most exact name to the page shell, so a file that exists under
 * the path itself wins and writes no diagnostics.
 */
#include "assets/asset_lookup.hpp"

#include <string>

namespace vellix::assets {

std::optional<std::vector<std::uint8_t>> find_asset(const AssetTable& table, std::string_view path,
                                                    std::ostream& diagnostics) {
  if (auto found = table.get(path)) return found;
  const std::string p(path);
  diagnostics << "Asset `" << p << "` not found; fallback to " << p << ".html" << std::endl;
  if (auto found = table.get(p + ".html")) return found;
  if (auto found = table.get(p + "/index.html")) return found;
  return table.get("index.html");
}

}  // namespace vellix::assets
