/*
 * Turns the text a page posted into a CommandMessage, or into a description of what is wrong with
 * it. The checks run from the whole text to its parts: nesting depth, JSON syntax, object shape,
 * then cmd, callback, error and the module key. The first one that fails decides the description.
 */
#include "bridge/command_message.hpp"

#include "service/args.hpp"
#include "service/json_depth.hpp"

namespace vellix::bridge {

namespace {

std::optional<std::string> field_error(const nlohmann::json& body, const char* key,
                                       std::string_view expected,
                                       bool (*is_ok)(const nlohmann::json&)) {
  auto it = body.find(key);
  if (it == body.end()) return "missing field `" + std::string(key) + "`";
  if (!is_ok(*it)) return service::describe_mismatch(*it, expected);
  return std::nullopt;
}

// Refuses negative and fractional numbers as well as large ones: 4294967295 passes, 4294967296
// does not. The later get<std::uint32_t>() therefore loses nothing.
bool is_u32(const nlohmann::json& v) {
  return v.is_number_unsigned() && v.get<std::uint64_t>() <= 0xffffffffULL;
}

}  // namespace

std::variant<CommandMessage, std::string> parse_command_message(const std::string& text) {
  if (service::nests_deeper_than(text, service::kMaxJsonDepth))
    return std::string(service::kTooDeepDescription);
  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded())
    return std::string("expected a JSON object, found text that is not JSON");
  if (!body.is_object()) return service::describe_mismatch(body, "struct InvokeMessage");

  constexpr auto kIsString = [](const nlohmann::json& v) { return v.is_string(); };
  if (auto e = field_error(body, "cmd", "a string", kIsString)) return *e;
  if (auto e = field_error(body, "callback", "u32", is_u32)) return *e;
  if (auto e = field_error(body, "error", "u32", is_u32)) return *e;

  CommandMessage message;
  message.cmd = body["cmd"].get<std::string>();
  message.callback = body["callback"].get<std::uint32_t>();
  message.error = body["error"].get<std::uint32_t>();
  // A null module key counts as absent, so such a message is routed by its cmd.
  if (auto it = body.find(kModuleKey); it != body.end() && !it->is_null()) {
    if (!it->is_string()) return service::describe_mismatch(*it, "a string");
    message.module = it->get<std::string>();
  }
  // Moved last, because the fields above are read out of `body`.
  message.body = std::move(body);
  return message;
}

}  // namespace vellix::bridge
