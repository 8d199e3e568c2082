/*
 * Answers the pages' event commands and turns each emitted event into a script for the runner.
 * handle() picks the command by its "cmd" and settles the reply; emit_command() goes through the
 * same emit() that host code calls. No listener is stored here: the state that changes is the
 * counter behind the listener ids.
 */
#include "bridge/event_hub.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>

#include "bridge/answer_script.hpp"
#include "service/args.hpp"

namespace vellix::bridge {

namespace {

constexpr const char* kBadEventName =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
constexpr const char* kBadWindowLabel =
    "Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

// Joins two draws into 64 bits and prints them as exactly 16 hex digits, so 255 would give
// 00000000000000ff. The buffer's 17th place holds the terminator.
std::string random_suffix() {
  std::random_device device;
  std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) | device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

EventNames EventNames::random() {
  return {"__vellixDispatch_" + random_suffix()};
}

// The ranges are spelled out so that the result does not depend on the locale; a byte of a
// non-ASCII letter falls outside them and is refused.
bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

EventHub::EventHub(ScriptRunner& runner, EventNames names)
    : runner_(runner), names_(std::move(names)) {}

void EventHub::handle(const nlohmann::json& message, service::Reply reply) {
  try {
    const auto cmd = service::required_arg<std::string>(message, "event", "cmd");
    if (cmd == "listen") return listen(message, reply);
    if (cmd == "unlisten") return unlisten(message, reply);
    if (cmd == "emit") return emit_command(message, reply);
    reply.fail("unknown variant `" + cmd + "`, expected one of `listen`, `unlisten`, `emit`");
  } catch (const std::exception& e) {
    // Exceptions thrown while a command reads its arguments end here, so the page gets their text
    // as the error answer.
    reply.fail(e.what());
  }
}

void EventHub::listen(const nlohmann::json& message, const service::Reply& reply) {
  const auto event = service::required_arg<std::string>(message, "listen", "event");
  const auto window_label = service::optional_arg<std::string>(message, "listen", "windowLabel");
  // Called for its check alone: a missing or mistyped handler is refused, and the number itself is
  // not used on the host.
  service::required_arg<std::uint32_t>(message, "listen", "handler");
  if (!is_valid_event_name(event)) return reply.fail(kBadEventName);
  if (window_label && !is_valid_event_name(*window_label)) return reply.fail(kBadWindowLabel);
  // Ids start at 1, and the atomic increment keeps them distinct even when calls overlap.
  reply.ok(next_id_.fetch_add(1));
}

void EventHub::unlisten(const nlohmann::json& message, const service::Reply& reply) {
  const auto event = service::required_arg<std::string>(message, "unlisten", "event");
  // The id is checked for its type but not looked up, so unlistening an id that was never given
  // out succeeds too.
  service::required_arg<std::int64_t>(message, "unlisten", "eventId");
  if (!is_valid_event_name(event)) return reply.fail(kBadEventName);
  reply.ok();
}

void EventHub::emit_command(const nlohmann::json& message, const service::Reply& reply) {
  const auto event = service::required_arg<std::string>(message, "emit", "event");
  const auto window_label = service::optional_arg<std::string>(message, "emit", "windowLabel");
  const auto payload = service::optional_arg<nlohmann::json>(message, "emit", "payload");
  try {
    // A missing payload reaches the listeners as JSON null.
    emit(event, window_label, payload.value_or(nullptr));
  } catch (const std::invalid_argument& e) {
    return reply.fail(e.what());
  }
  reply.ok();
}

void EventHub::emit(const std::string& event, const std::optional<std::string>& window_label,
                    const nlohmann::json& payload) {
  if (!is_valid_event_name(event)) throw std::invalid_argument(kBadEventName);
  if (window_label && !is_valid_event_name(*window_label))
    throw std::invalid_argument(kBadWindowLabel);

  // A page of another origin has no dispatch function; the call is skipped there.
  const nlohmann::json label = window_label ? nlohmann::json(*window_label) : nlohmann::json();
  // With the dispatch name "__d", the event "saved", no label and the payload 1 this gives
  // window["__d"]?.("saved",null,1); and each part is written as JSON, so quotes in a payload
  // cannot end its argument early.
  std::string script = "window[" + to_json_text(names_.dispatch) + "]?.(" + to_json_text(event) +
                       "," + to_json_text(label) + "," + to_json_text(payload) + ");";
  if (window_label) {
    runner_.run_script(*window_label, std::move(script));
  } else {
    runner_.run_script_everywhere(std::move(script));
  }
}

}  // namespace vellix::bridge
