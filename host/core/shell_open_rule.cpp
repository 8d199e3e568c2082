#include "core/shell_open_rule.hpp"

#include <string_view>

// GCC 12 with the sanitizers reports a false "may be used uninitialized" inside <regex>.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace vellix::core {

bool may_open_with_system(const std::string& path) {
  static const std::regex rule(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)",
                               std::regex::ECMAScript);
  // std::regex recurses once per character matched by ".+", so a long address could exhaust the
  // stack. The first characters decide the prefix; past them ".+" only asks for no line break.
  constexpr std::size_t kHead = 64;
  if (path.size() <= kHead) return std::regex_match(path, rule);
  const std::string_view tail(path.data() + kHead, path.size() - kHead);
  return tail.find_first_of("\r\n") == std::string_view::npos &&
         std::regex_match(path.begin(), path.begin() + kHead, rule);
}

}  // namespace vellix::core
