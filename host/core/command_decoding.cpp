/*
 * Decodes the parts that core modules share: the command name, arguments that must be objects, and
 * the text for an unknown command. Each failed check throws service::ArgumentError with the
 * finished message, so callers can use the returned values without testing them again.
 */
#include "core/command_decoding.hpp"

#include "service/args.hpp"

namespace vellix::core {

namespace {

nlohmann::json as_object(const nlohmann::json& value, std::string_view command,
                         std::string_view key) {
  if (!value.is_object())
    throw service::ArgumentError("invalid args `" + std::string(key) + "` for command `" +
                                 std::string(command) +
                                 "`: " + service::describe_mismatch(value, "a map"));
  return value;
}

}  // namespace

std::string command_name(const nlohmann::json& message) {
  // Comes before the lookup because find on an array just returns end(), which would be reported
  // as a missing `cmd`.
  if (!message.is_object())
    throw service::ArgumentError(service::describe_mismatch(message, "a map"));
  const auto it = message.find("cmd");
  if (it == message.end()) throw service::ArgumentError("missing field `cmd`");
  if (!it->is_string()) throw service::ArgumentError(service::describe_mismatch(*it, "a string"));
  return it->get<std::string>();
}

// One name reads "expected `a`", two read "expected `a` or `b`", and three or more become
// "expected one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view value, std::span<const std::string_view> expected) {
  std::string text = "unknown variant `" + std::string(value) + "`, expected ";
  if (expected.size() == 1) return text + "`" + std::string(expected[0]) + "`";
  if (expected.size() == 2)
    return text + "`" + std::string(expected[0]) + "` or `" + std::string(expected[1]) + "`";
  text += "one of ";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i > 0) text += ", ";
    text += "`" + std::string(expected[i]) + "`";
  }
  return text;
}

nlohmann::json optional_object(const nlohmann::json& message, std::string_view command,
                               std::string_view key) {
  // Fetched as raw JSON so that as_object judges the type: a number here is refused, not treated
  // as absent.
  const auto value = service::optional_arg<nlohmann::json>(message, command, key);
  if (!value) return nlohmann::json::object();
  return as_object(*value, command, key);
}

nlohmann::json required_object(const nlohmann::json& message, std::string_view command,
                               std::string_view key) {
  return as_object(service::required_arg<nlohmann::json>(message, command, key), command, key);
}

}  // namespace vellix::core
