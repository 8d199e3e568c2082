#include "assets/request_path.hpp"

#include "assets/own_origin.hpp"
#include "assets/percent_decoding.hpp"

namespace vellix::assets {

namespace {

// The part of the URL after the own origin, or the empty path for any other origin. The origin
// must end where the host ends, so "vellix://localhost.evil/x" is not ours.
std::string_view path_after_own_origin(std::string_view url) {
  if (!url.starts_with(kOwnOrigin)) return {};
  std::string_view rest = url.substr(kOwnOrigin.size());
  if (!rest.empty() && rest.front() != '/') return {};
  return rest;
}

}  // namespace

std::string request_path(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  std::string_view path = path_after_own_origin(url);
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = utf8_lossy(percent_decode(path));
  if (decoded.empty()) return "index.html";
  decoded.erase(0, 1);
  return decoded;
}

}  // namespace vellix::assets
