/*
 * Maps a base-folder number to a path using environment variables read through the given lookup,
 * which callers can replace. Nothing here creates a folder or checks that it exists.
 */
#include "core/base_folder.hpp"

#include <cstdlib>
#include <stdexcept>

#include "service/args.hpp"

namespace vellix::core {

namespace {

// An empty HOME counts as unset, since it would otherwise turn the fallbacks into relative paths.
std::filesystem::path home(const EnvLookup& env) {
  const auto value = env("HOME");
  if (!value || value->empty())
    throw std::runtime_error("the home folder is unknown: HOME is not set");
  return *value;
}

// XDG folders given as relative paths are invalid and must be ignored.
std::filesystem::path xdg(const EnvLookup& env, const char* variable,
                          const std::filesystem::path& fallback_below_home) {
  // An empty value is not absolute either, so it also falls back. With HOME=/home/u,
  // XDG_CACHE_HOME=cache gives /home/u/.cache. HOME is read only on that fallback, so an absolute
  // override works without it.
  if (const auto value = env(variable); value && std::filesystem::path(*value).is_absolute())
    return *value;
  return home(env) / fallback_below_home;
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::filesystem::path base_folder_path(std::int64_t number, std::string_view app_identifier,
                                       const EnvLookup& env) {
  // Has to be relative: appending an absolute path with `/` would discard the base folder.
  const std::filesystem::path app(app_identifier);
  // The enum has a fixed underlying type, so casting any number is defined; 0 or 9 matches no case
  // and reaches the throw below.
  switch (static_cast<BaseFolder>(number)) {
    case BaseFolder::home:
      return home(env);
    case BaseFolder::data:
      return xdg(env, "XDG_DATA_HOME", ".local/share");
    case BaseFolder::config:
      return xdg(env, "XDG_CONFIG_HOME", ".config");
    case BaseFolder::cache:
      return xdg(env, "XDG_CACHE_HOME", ".cache");
    case BaseFolder::temp: {
      const auto value = env("TMPDIR");
      if (value && std::filesystem::path(*value).is_absolute()) return *value;
      return "/tmp";
    }
    case BaseFolder::app_data:
      return xdg(env, "XDG_DATA_HOME", ".local/share") / app;
    case BaseFolder::app_config:
      return xdg(env, "XDG_CONFIG_HOME", ".config") / app;
    case BaseFolder::app_cache:
      return xdg(env, "XDG_CACHE_HOME", ".cache") / app;
  }
  throw service::ArgumentError("unknown base folder " + std::to_string(number) +
                               ": expected a number from 1 to 8");
}

}  // namespace vellix::core
