/*
 * Cuts a URL down to its origin by text search alone: letter case and default ports stay as
 * written, so two origins match only when spelled alike.
 */
#include "bridge/origin.hpp"

namespace vellix::bridge {

std::string origin_of(std::string_view url) {
  auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
  auto rest = url.substr(scheme_end + 3);
  auto authority_end = rest.find_first_of("/?#");
  auto authority = rest.substr(0, authority_end);
  if (authority.empty()) return {};
  // Drop user information; it never belongs to the origin.
  if (auto at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  return std::string(url.substr(0, scheme_end)) + "://" + std::string(authority);
}

}  // namespace vellix::bridge
