#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/file_scope.hpp"

namespace vellix::core {

// The path a file command names: its "path" argument, taken relative to the base folder of
// "options": {"dir": n} when given. Throws service::ArgumentError for a missing or mistyped
// argument, a ".." component, a NUL character or an unknown base folder. Cheap: no file access.
std::filesystem::path requested_path(const nlohmann::json& message, std::string_view command,
                                     std::string_view app_identifier);

// The path to open for `requested`, links resolved. Throws std::runtime_error with
// "path not allowed on the configured scope: <requested>" when the scope does not allow it.
std::filesystem::path scoped_path(const FileScope& scope, const std::filesystem::path& requested);

}  // namespace vellix::core
