#include "core/fs_request_path.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "core/base_folder.hpp"
#include "core/command_decoding.hpp"
#include "service/args.hpp"

namespace vellix::core {

std::filesystem::path requested_path(const nlohmann::json& message, std::string_view command,
                                     std::string_view app_identifier) {
  const auto text = service::required_arg<std::string>(message, command, "path");
  // The system would stop reading the path at a NUL and open a different file than checked.
  if (text.find('\0') != std::string::npos)
    throw service::ArgumentError("invalid args `path` for command `" + std::string(command) +
                                 "`: the path contains a NUL character");
  std::filesystem::path path(text);
  if (std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; }))
    throw service::ArgumentError(
        "cannot traverse directory, rewrite the path without the use of `../`");

  const auto options = optional_object(message, command, "options");
  const auto dir = service::optional_arg<std::int64_t>(options, command, "dir");
  if (!dir) return path;
  return base_folder_path(*dir, app_identifier) / path;
}

std::filesystem::path scoped_path(const FileScope& scope, const std::filesystem::path& requested) {
  auto resolved = scope.resolve(requested);
  if (!resolved)
    throw std::runtime_error("path not allowed on the configured scope: " + requested.string());
  return *std::move(resolved);
}

}  // namespace vellix::core
