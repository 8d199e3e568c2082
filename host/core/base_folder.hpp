#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vellix::core {

// The base folders a file command may name with "options": {"dir": number}. The pages name
// none; the few offered here are the per-user folders of the XDG layout. A path resolved
// against one still has to pass the file-access scope.
enum class BaseFolder : std::int64_t {
  home = 1,        // $HOME
  data = 2,        // $XDG_DATA_HOME, default ~/.local/share
  config = 3,      // $XDG_CONFIG_HOME, default ~/.config
  cache = 4,       // $XDG_CACHE_HOME, default ~/.cache
  temp = 5,        // $TMPDIR, default /tmp
  app_data = 6,    // data folder / app identifier (where notes.db lives)
  app_config = 7,  // config folder / app identifier
  app_cache = 8,   // cache folder / app identifier
};

// Reads an environment variable; std::nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_environment(const char* name);

// The folder a base-folder number stands for. Throws service::ArgumentError for a number that is
// not offered, std::runtime_error when the folder cannot be determined (no home folder).
std::filesystem::path base_folder_path(std::int64_t number, std::string_view app_identifier,
                                       const EnvLookup& env = process_environment);

}  // namespace vellix::core
