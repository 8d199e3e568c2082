#include "core/base_folder.hpp"

#include <gtest/gtest.h>

#include <map>

#include "service/args.hpp"

namespace vellix::core {
namespace {

EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(BaseFolder, FollowsTheXdgLayoutWithItsDefaults) {
  const auto bare = env_of({{"HOME", "/home/u"}});
  const auto set = env_of({{"HOME", "/home/u"},
                           {"XDG_DATA_HOME", "/d"},
                           {"XDG_CONFIG_HOME", "/c"},
                           {"XDG_CACHE_HOME", "/k"},
                           {"TMPDIR", "/t"}});
  const auto relative = env_of({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel"}, {"TMPDIR", "t"}});
  struct Case {
    BaseFolder folder;
    std::string bare, set, relative;
  };
  const std::vector<Case> cases = {
      {BaseFolder::home, "/home/u", "/home/u", "/home/u"},
      {BaseFolder::data, "/home/u/.local/share", "/d", "/home/u/.local/share"},
      {BaseFolder::config, "/home/u/.config", "/c", "/home/u/.config"},
      {BaseFolder::cache, "/home/u/.cache", "/k", "/home/u/.cache"},
      {BaseFolder::temp, "/tmp", "/t", "/tmp"},
      {BaseFolder::app_data, "/home/u/.local/share/Vellix", "/d/Vellix",
       "/home/u/.local/share/Vellix"},
      {BaseFolder::app_config, "/home/u/.config/Vellix", "/c/Vellix", "/home/u/.config/Vellix"},
      {BaseFolder::app_cache, "/home/u/.cache/Vellix", "/k/Vellix", "/home/u/.cache/Vellix"},
  };
  for (const auto& c : cases) {
    const auto n = static_cast<std::int64_t>(c.folder);
    SCOPED_TRACE(n);
    EXPECT_EQ(base_folder_path(n, "Vellix", bare), c.bare);
    EXPECT_EQ(base_folder_path(n, "Vellix", set), c.set);
    EXPECT_EQ(base_folder_path(n, "Vellix", relative), c.relative);
  }
}

TEST(BaseFolder, UnknownNumbersAndMissingHomeAreErrors) {
  const auto env = env_of({{"HOME", "/home/u"}});
  for (const std::int64_t n : {0, 9, -1, 1000}) {
    SCOPED_TRACE(n);
    EXPECT_THROW(base_folder_path(n, "Vellix", env), service::ArgumentError);
  }
  EXPECT_THROW(base_folder_path(1, "Vellix", env_of({})), std::runtime_error);
}

}  // namespace
}  // namespace vellix::core
