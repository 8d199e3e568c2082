/*
 * Brings request paths to one spelling by walking their components; both functions share the walk,
 * so they agree on where a component ends.
 */
#include "assets/asset_key.hpp"

namespace vellix::assets {

namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

template <class Visit>
void for_each_component(std::string_view path, Visit visit) {
  std::size_t begin = 0;
  // Runs once more at the very end, so "a/" visits "a" and then an empty component.
  while (begin <= path.size()) {
    std::size_t end = begin;
    while (end < path.size() && !is_separator(path[end])) ++end;
    visit(path.substr(begin, end - begin));
    begin = end + 1;
  }
}

}  // namespace

std::string asset_key(std::string_view path) {
  std::string key;
  key.reserve(path.size() + 1);
  for_each_component(path, [&key](std::string_view component) {
    if (component.empty() || component == ".") return;
    key += '/';
    key += component;
  });
  // Paths with nothing left, such as "" or "./", become "/".
  return key.empty() ? std::string("/") : key;
}

bool has_parent_component(std::string_view key) {
  bool found = false;
  // Compares whole components: "a..b" does not count.
  for_each_component(key, [&found](std::string_view component) { found |= component == ".."; });
  return found;
}

}  // namespace vellix::assets
