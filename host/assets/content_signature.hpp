#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vellix::assets {

// The content type that a body's opening bytes prove: common binary formats (images, audio,
// video, archives, fonts, executables) and three text formats (an HTML document by its opening
// tag, an XML document, a shell script). Nothing when no signature matches.
std::optional<std::string_view> content_type_by_signature(std::span<const std::uint8_t> body);

}  // namespace vellix::assets
