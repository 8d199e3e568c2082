#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vellix::core {

// The module command a core message names under "cmd". Throws service::ArgumentError with a
// decoder description when the message is not an object or "cmd" is missing or not text.
std::string command_name(const nlohmann::json& message);

// "unknown variant `x`, expected one of `a`, `b`" for a command no module variant matches.
std::string unknown_variant(std::string_view value, std::span<const std::string_view> expected);

// Reads an argument that must be a JSON object when present; null and missing give an empty one.
nlohmann::json optional_object(const nlohmann::json& message, std::string_view command,
                               std::string_view key);

// Reads an argument that must be a JSON object.
nlohmann::json required_object(const nlohmann::json& message, std::string_view command,
                               std::string_view key);

}  // namespace vellix::core
