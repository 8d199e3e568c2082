#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/command_message.hpp"
#include "bridge/event_hub.hpp"
#include "bridge/script_runner.hpp"
#include "service/reply.hpp"
#include "service/service.hpp"

namespace vellix::bridge {

// Runs a core module command (any module but "Event"): module name, the object under
// "message", the sending window's label, the reply.
using CoreDispatch = std::function<void(const std::string&, const nlohmann::json&,
                                        const std::string&, service::Reply)>;

// Receives the pages' command messages and routes each one: the page-load notice, core modules,
// the "plugin:" services, or the refusal. Every routed message gets exactly one answer, delivered
// as a script in the page that sent it. Main thread only, except that replies may come from any
// thread.
//
// Replies may outlive the bridge (a worker still reading a file when the window closes); once the
// bridge is gone their answers are dropped, so the runner only has to outlive the bridge.
class Bridge {
 public:
  Bridge(ScriptRunner& runner, EventHub& events, CoreDispatch core);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge();

  // Services are registered before the first message and live as long as the bridge.
  void register_service(std::shared_ptr<service::Service> service);

  // One text from the native channel of the window `window_label`, whose page is at `page_url`.
  // Nothing it does can throw: a failure is logged on stderr and answered as an error.
  void receive(const std::string& text, const std::string& page_url,
               const std::string& window_label) noexcept;

  // Gives every service its exit notification, in registration order.
  void notify_exit();

 private:
  class Outbox;

  service::Reply reply_for(const std::string& window_label, std::uint32_t callback,
                           std::uint32_t error);
  void route(const CommandMessage& message, const std::string& window_label,
             const service::Reply& reply);
  void fail_unexpectedly(std::string_view what, const std::optional<CommandMessage>& message,
                         std::optional<service::Reply>& reply,
                         const std::string& window_label) noexcept;

  std::shared_ptr<Outbox> outbox_;
  EventHub& events_;
  CoreDispatch core_;
  std::vector<std::shared_ptr<service::Service>> services_;
  std::map<std::string, service::Service*, std::less<>> by_name_;
};

}  // namespace vellix::bridge
