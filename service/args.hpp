#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vellix::service {

// Thrown when a command's arguments cannot be decoded; what() is the text the page receives.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "invalid type: integer `5`, expected a string" style description of a JSON value that does not
// have the expected type.
std::string describe_mismatch(const nlohmann::json& value, std::string_view expected);

// Typed argument decoding for service commands. Supported T: std::string, bool, std::int64_t,
// std::uint32_t, std::int32_t, double, nlohmann::json (any value), nlohmann::json::array_t.
// A missing key gives "command {command} missing required key {key}"; a value of the wrong JSON
// type gives "invalid args `{key}` for command `{command}`: {description}".
template <class T>
T required_arg(const nlohmann::json& message, std::string_view command, std::string_view key);

// As required_arg, but a missing key or a null value gives std::nullopt.
template <class T>
std::optional<T> optional_arg(const nlohmann::json& message, std::string_view command,
                              std::string_view key);

}  // namespace vellix::service
