/*
 * Pins down how asset_key turns the spellings of a path into one table key, and how
 * has_parent_component finds a ".." that stands as a whole component. The two work as a pair: the
 * first leaves ".." in the key, and the second can then recognise it.
 */
#include "assets/asset_key.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace vellix::assets {
namespace {

TEST(AssetKey, NormalisesSeparatorsAndDotComponents) {
  struct Case {
    std::string_view path;
    std::string_view key;
  };
  const auto cases = std::to_array<Case>({
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"//index.html", "/index.html"},
      {"_app\\version.json", "/_app/version.json"},
      {"\\_app//./version.json", "/_app/version.json"},
      {"img/light_window_btns/", "/img/light_window_btns"},
      {"", "/"},
      {"./.", "/"},
      {"a/../b", "/a/../b"},  // ".." stays, so that the key matches nothing
      {"...", "/..."},
  });
  for (const Case& c : cases) EXPECT_EQ(asset_key(c.path), c.key) << "path: " << c.path;
}

TEST(AssetKey, FindsParentComponentsOnly) {
  struct Case {
    std::string_view key;
    bool parent;
  };
  // "/a\\..\\b" counts as a parent path, so a backslash bounds a component here too and the check
  // doesn't rely on asset_key having run first.
  const auto cases = std::to_array<Case>({
      {"/../x", true},
      {"/a/../b", true},
      {"/a/..", true},
      {"/a\\..\\b", true},
      {"/..a", false},
      {"/a../b", false},
      {"/.../b", false},
      {"/index.html", false},
  });
  for (const Case& c : cases) EXPECT_EQ(has_parent_component(c.key), c.parent) << c.key;
}

}  // namespace
}  // namespace vellix::assets
