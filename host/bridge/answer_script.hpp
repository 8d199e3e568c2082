#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vellix::bridge {

// Answers larger than this (as JSON text) are handed to the page's JSON parser rather than
// written into the script as a literal, which is much faster for the script compiler.
inline constexpr std::size_t kLiteralAnswerLimit = 10240;

// Compact JSON text of a value; invalid UTF-8 in strings becomes U+FFFD instead of failing.
std::string to_json_text(const nlohmann::json& value);

// The script that calls the page's one-shot callback "_" + id with `value`, or warns in the
// console when the callback is gone (the page was reloaded while the host was working).
std::string answer_script(std::uint32_t callback_id, const nlohmann::json& value);
// The same for a value already written as compact JSON text (exactly one well-formed value).
std::string answer_script_for_json_text(std::uint32_t callback_id, std::string_view json_text);

// A script that writes one line to the page's console; `level` is "error", "warn" or "log".
std::string console_script(std::string_view level, std::string_view text);

}  // namespace vellix::bridge
