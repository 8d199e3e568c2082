#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/script_runner.hpp"
#include "service/event_sink.hpp"
#include "service/reply.hpp"

namespace vellix::bridge {

inline constexpr std::string_view kWindowCreatedEvent = "vellix://window-created";

// Page globals of the event facility. Their names are drawn at random once per run so that page
// code cannot reach them by a name it guessed.
struct EventNames {
  std::string dispatch;
  std::string registry;
  static EventNames random();
};

// True when `name` is non-empty and holds only letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// The "Event" module: page listeners live in a page-side registry that the host keeps in step
// with its own list; events reach the pages through the random dispatch function.
class EventHub : public service::EventSink {
 public:
  EventHub(ScriptRunner& runner, EventNames names);

  const EventNames& names() const { return names_; }

  // Handles "listen", "unlisten" and "emit" (`message` is the object under "message").
  void handle(const nlohmann::json& message, const std::string& sender_label, service::Reply reply);

  // Delivers to every window (or the one labelled `window_label`) and to host-side listeners.
  void emit(const std::string& event, const std::optional<std::string>& window_label,
            const nlohmann::json& payload) override;

  // A new document was loaded in the window `window_label`: the listeners of its pages went with
  // the old document, so their records go too.
  void forget_page(const std::string& window_label);

  // How many page listeners are on record, in every window.
  std::size_t page_listener_count();

  // Host-side listener; returns its id.
  std::uint64_t listen_host(std::string event, std::function<void(const nlohmann::json&)> handler);

 private:
  struct PageListener {
    std::uint64_t id;
    std::string event;
    std::string page_label;
  };
  struct HostListener {
    std::uint64_t id;
    std::string event;
    std::function<void(const nlohmann::json&)> handler;
  };

  void listen(const nlohmann::json& message, const std::string& sender_label,
              const service::Reply& reply);
  void unlisten(const nlohmann::json& message, const std::string& sender_label,
                const service::Reply& reply);
  void emit_command(const nlohmann::json& message, const service::Reply& reply);

  ScriptRunner& runner_;
  EventNames names_;
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::vector<PageListener> page_listeners_;
  std::vector<HostListener> host_listeners_;
};

}  // namespace vellix::bridge
