#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vellix::storage {

// Joins a file name sent by a page onto the application directory. Gives nullopt for a name
// that would lead elsewhere (absolute, with a root, with a ".." component) or names no file,
// so a page can only ever reach files inside the application directory.
std::optional<std::filesystem::path> app_relative_path(const std::filesystem::path& app_dir,
                                                       std::string_view name);

}  // namespace vellix::storage
