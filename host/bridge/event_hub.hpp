#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/script_runner.hpp"
#include "service/event_sink.hpp"
#include "service/reply.hpp"

namespace vellix::bridge {

inline constexpr std::string_view kWindowCreatedEvent = "vellix://window-created";

// The page global through which the host delivers events (the bridge script defines it). Its name
// is drawn at random once per run so that page code cannot reach it by a name it guessed.
struct EventNames {
  std::string dispatch;
  static EventNames random();
};

// True when `name` is non-empty and holds only letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// The "Event" module. The listeners live in the pages, kept by the bridge script: the host checks
// listen and unlisten commands and numbers the listeners, and delivers each event as one call of
// the script's dispatch function with the event name, window label and payload as JSON arguments.
class EventHub : public service::EventSink {
 public:
  EventHub(ScriptRunner& runner, EventNames names);

  const EventNames& names() const { return names_; }

  // Handles "listen", "unlisten" and "emit" (`message` is the object under "message").
  void handle(const nlohmann::json& message, service::Reply reply);

  // Delivers to every window, or to the one labelled `window_label`.
  void emit(const std::string& event, const std::optional<std::string>& window_label,
            const nlohmann::json& payload) override;

 private:
  void listen(const nlohmann::json& message, const service::Reply& reply);
  void unlisten(const nlohmann::json& message, const service::Reply& reply);
  void emit_command(const nlohmann::json& message, const service::Reply& reply);

  ScriptRunner& runner_;
  EventNames names_;
  std::atomic<std::uint64_t> next_id_ = 1;
};

}  // namespace vellix::bridge
