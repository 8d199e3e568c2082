#include "bridge/event_hub.hpp"

#include <algorithm>
#include <cstdio>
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

std::string random_suffix() {
  std::random_device device;
  std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) | device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string js(const nlohmann::json& value) {
  return to_json_text(value);
}

}  // namespace

EventNames EventNames::random() {
  return {"__vellixDispatch_" + random_suffix(), "__vellixListeners_" + random_suffix()};
}

bool is_valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

EventHub::EventHub(ScriptRunner& runner, EventNames names)
    : runner_(runner), names_(std::move(names)) {}

void EventHub::handle(const nlohmann::json& message, const std::string& sender_label,
                      service::Reply reply) {
  try {
    const auto cmd = service::required_arg<std::string>(message, "event", "cmd");
    if (cmd == "listen") return listen(message, sender_label, reply);
    if (cmd == "unlisten") return unlisten(message, sender_label, reply);
    if (cmd == "emit") return emit_command(message, reply);
    reply.fail("unknown variant `" + cmd + "`, expected one of `listen`, `unlisten`, `emit`");
  } catch (const std::exception& e) {
    reply.fail(e.what());
  }
}

void EventHub::listen(const nlohmann::json& message, const std::string& sender_label,
                      const service::Reply& reply) {
  const auto event = service::required_arg<std::string>(message, "listen", "event");
  const auto window_label = service::optional_arg<std::string>(message, "listen", "windowLabel");
  const auto handler = service::required_arg<std::uint32_t>(message, "listen", "handler");
  if (!is_valid_event_name(event)) return reply.fail(kBadEventName);
  if (window_label && !is_valid_event_name(*window_label)) return reply.fail(kBadWindowLabel);

  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    id = next_id_++;
    page_listeners_.push_back({id, event, sender_label});
  }
  const std::string entry = "{id:" + std::to_string(id) + ",windowLabel:" +
                            js(window_label ? nlohmann::json(*window_label) : nlohmann::json()) +
                            ",handler:window[\"_" + std::to_string(handler) + "\"]}";
  // The window-created listener of the bridge script must stay last so it runs first.
  const bool before_last = event == kWindowCreatedEvent;
  runner_.run_script(
      sender_label,
      "(function(){var n=" + js(names_.registry) +
          ";if(!window[n])Object.defineProperty(window,n,{value:Object.create(null)});"
          "var r=window[n],e=" +
          js(event) + ",a=r[e]||(r[e]=[]),l=" + entry + ";" +
          (before_last ? "a.length?a.splice(a.length-1,0,l):a.push(l);" : "a.push(l);") + "})();");
  reply.ok(id);
}

void EventHub::unlisten(const nlohmann::json& message, const std::string& sender_label,
                        const service::Reply& reply) {
  const auto event = service::required_arg<std::string>(message, "unlisten", "event");
  const auto event_id = service::required_arg<std::int64_t>(message, "unlisten", "eventId");
  if (!is_valid_event_name(event)) return reply.fail(kBadEventName);
  {
    std::lock_guard lock(mutex_);
    std::erase_if(page_listeners_, [&](const PageListener& l) {
      return l.id == static_cast<std::uint64_t>(event_id);
    });
    std::erase_if(host_listeners_, [&](const HostListener& l) {
      return l.id == static_cast<std::uint64_t>(event_id);
    });
  }
  runner_.run_script(sender_label,
                     "(function(){var r=window[" + js(names_.registry) + "];var a=r&&r[" +
                         js(event) + "];if(!a)return;var i=a.findIndex(function(l){return l.id===" +
                         std::to_string(event_id) + "});if(i>=0)a.splice(i,1);})();");
  reply.ok();
}

void EventHub::emit_command(const nlohmann::json& message, const service::Reply& reply) {
  const auto event = service::required_arg<std::string>(message, "emit", "event");
  const auto window_label = service::optional_arg<std::string>(message, "emit", "windowLabel");
  const auto payload = service::optional_arg<nlohmann::json>(message, "emit", "payload");
  try {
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

  const nlohmann::json record = {
      {"event", event},
      {"windowLabel", window_label ? nlohmann::json(*window_label) : nlohmann::json()},
      {"payload", payload}};
  const std::string script = "(function(){var d=window[" + js(names_.dispatch) +
                             "];if(typeof d===\"function\")d(" + js(record) + ");})();";
  if (window_label) {
    runner_.run_script(*window_label, script);
  } else {
    runner_.run_script_everywhere(script);
  }

  std::vector<std::function<void(const nlohmann::json&)>> handlers;
  {
    std::lock_guard lock(mutex_);
    for (const auto& l : host_listeners_)
      if (l.event == event) handlers.push_back(l.handler);
  }
  for (const auto& handler : handlers) handler(record);
}

void EventHub::forget_page(const std::string& window_label) {
  std::lock_guard lock(mutex_);
  std::erase_if(page_listeners_,
                [&](const PageListener& l) { return l.page_label == window_label; });
}

std::size_t EventHub::page_listener_count() {
  std::lock_guard lock(mutex_);
  return page_listeners_.size();
}

std::uint64_t EventHub::listen_host(std::string event,
                                    std::function<void(const nlohmann::json&)> handler) {
  std::lock_guard lock(mutex_);
  const auto id = next_id_++;
  host_listeners_.push_back({id, std::move(event), std::move(handler)});
  return id;
}

}  // namespace vellix::bridge
