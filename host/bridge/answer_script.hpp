#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vellix::bridge {

// The window function of every page through which the host answers commands; the bridge script
// defines it (the host puts this name into the script).
inline constexpr std::string_view kAnswerFunction = "__vellixAnswer";

// Compact JSON text of a value; invalid UTF-8 in strings becomes U+FFFD instead of failing.
std::string to_json_text(const nlohmann::json& value);

// The script that answers the page's one-shot callback "_" + id with `value`:
//   __vellixAnswer([ID,VALUE]);
// A script of exactly this shape, a global function called with JSON text, is read by the page's
// JavaScript engine as data: it is not compiled, and the value is parsed once, however large. A
// value holding the text "__proto__" is written as JSON.parse('…') instead (see the .cpp).
// The answer function warns in the console when the callback is gone (the page was reloaded
// while the host was working).
std::string answer_script(std::uint32_t callback_id, const nlohmann::json& value);
// The same for a value already written as compact JSON text (exactly one well-formed value).
std::string answer_script_for_json_text(std::uint32_t callback_id, std::string_view json_text);

// A script that writes one line to the page's console; `level` is "error", "warn" or "log".
std::string console_script(std::string_view level, std::string_view text);

}  // namespace vellix::bridge
