/*
 * Decides from the text of the name alone, component by component, without looking at the disk.
 */
#include "storage/app_relative_path.hpp"

namespace vellix::storage {

std::optional<std::filesystem::path> app_relative_path(const std::filesystem::path& app_dir,
                                                       std::string_view name) {
  const std::filesystem::path relative(name);
  // Joining an absolute path with the / operator would discard app_dir, so such names must be
  // stopped before the join.
  if (relative.empty() || relative.has_root_name() || relative.has_root_directory())
    return std::nullopt;
  bool names_something = false;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
    // A trailing slash yields an empty last component, so "./" names nothing and is refused while
    // "./a" passes.
    if (!part.empty() && part != ".") names_something = true;
  }
  if (!names_something) return std::nullopt;
  return app_dir / relative;
}

}  // namespace vellix::storage
