/*
 * Combines two sources for a content type: the body's bytes come first, and the path's suffix
 * decides when they prove nothing. PNG bytes requested as "a.css" are therefore answered as
 * image/png.
 */
#include "assets/content_type.hpp"

#include <array>
#include <utility>

#include "assets/content_signature.hpp"

namespace vellix::assets {

namespace {

using namespace std::string_view_literals;

constexpr auto kSuffixTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"css"sv, "text/css"sv},
    {"less"sv, "text/css"sv},
    {"sass"sv, "text/css"sv},
    {"styl"sv, "text/css"sv},
    {"csv"sv, "text/csv"sv},
    {"html"sv, "text/html"sv},
    {"ico"sv, "image/vnd.microsoft.icon"sv},
    {"js"sv, "text/javascript"sv},
    {"mjs"sv, "text/javascript"sv},
    {"json"sv, "application/json"sv},
    {"jsonld"sv, "application/ld+json"sv},
    {"bin"sv, "application/octet-stream"sv},
    {"rtf"sv, "application/rtf"sv},
    {"svg"sv, "image/svg+xml"sv},
    {"mp4"sv, "video/mp4"sv},
});

}  // namespace

std::string_view content_type_by_suffix(std::string_view path) {
  // The last dot counts wherever it stands: "app.min.js" gives "js", while "v1.2/readme" gives
  // "2/readme", which is unknown and ends as text/html.
  const auto dot = path.rfind('.');
  const std::string_view suffix = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const auto& [known, type] : kSuffixTypes) {
    // The comparison regards case, so "CSS" is not found and falls through to the default.
    if (known == suffix) return type;
  }
  return "text/html"sv;
}

std::string_view content_type(std::string_view path, std::span<const std::uint8_t> body) {
  if (!path.ends_with(".svg"sv)) {
    if (const auto by_signature = content_type_by_signature(body)) return *by_signature;
  }
  return content_type_by_suffix(path);
}

}  // namespace vellix::assets
