#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vellix::assets {

// The content type of an asset answer, decided from the requested path (not the key that was
// finally found) and the decompressed body: by signature unless the path ends with ".svg" (an
// SVG file may well open like an XML or HTML document), otherwise by the path's suffix.
std::string_view content_type(std::string_view path, std::span<const std::uint8_t> body);

// The content type for the text after the last "." of `path` (all of it when there is none);
// "text/html" for any suffix the table does not know.
std::string_view content_type_by_suffix(std::string_view path);

}  // namespace vellix::assets
