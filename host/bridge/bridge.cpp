#include "bridge/bridge.hpp"

#include <algorithm>
#include <iostream>
#include <mutex>

#include "bridge/answer_script.hpp"
#include "bridge/origin.hpp"

namespace vellix::bridge {

namespace {

constexpr std::string_view kServicePrefix = "plugin:";

// Page text fit for one line of a log: control characters become spaces, and it is cut short.
std::string one_line(std::string_view text, std::size_t limit = 200) {
  std::string line(text.substr(0, limit));
  std::replace_if(
      line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  if (text.size() > limit) line += "...";
  return line;
}

}  // namespace

// Where replies hand in their answer scripts. Replies share it, so it lives as long as the last
// of them; once the bridge is gone it drops what they hand in rather than reach a runner that may
// be gone too.
class Bridge::Outbox {
 public:
  explicit Outbox(ScriptRunner& runner) : runner_(&runner) {}

  void deliver(const std::string& window_label, std::string script) {
    std::lock_guard lock(mutex_);
    if (runner_) runner_->run_script(window_label, std::move(script));
  }

  void close() {
    std::lock_guard lock(mutex_);
    runner_ = nullptr;
  }

 private:
  std::mutex mutex_;  // held while delivering, so close() waits for a delivery under way
  ScriptRunner* runner_;
};

Bridge::Bridge(ScriptRunner& runner, EventHub& events, CoreDispatch core)
    : outbox_(std::make_shared<Outbox>(runner)), events_(events), core_(std::move(core)) {}

Bridge::~Bridge() {
  outbox_->close();
}

void Bridge::register_service(std::shared_ptr<service::Service> service) {
  by_name_[service->name()] = service.get();
  services_.push_back(std::move(service));
}

service::Reply Bridge::reply_for(const std::string& window_label, std::uint32_t callback,
                                 std::uint32_t error) {
  return service::Reply(
      [outbox = outbox_, window_label, callback, error](service::Outcome outcome) {
        const auto id = outcome.ok ? callback : error;
        outbox->deliver(window_label, outcome.json_text
                                          ? answer_script_for_json_text(id, *outcome.json_text)
                                          : answer_script(id, outcome.value));
      });
}

void Bridge::receive(const std::string& text, const std::string& page_url,
                     const std::string& window_label) noexcept {
  std::optional<CommandMessage> message;
  std::optional<service::Reply> reply;
  try {
    auto parsed = parse_command_message(text);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
      outbox_->deliver(window_label, console_script("error", "JSON error: " + *problem));
      return;
    }
    message = std::move(std::get<CommandMessage>(parsed));

    const bool own_page = origin_of(page_url) == assets::kOwnOrigin;
    // The load notice gets no answer; its callbacks simply stay in the page.
    if (own_page && message->cmd == kPageLoadCommand) return;

    reply = reply_for(window_label, message->callback, message->error);
    if (!own_page) return reply->fail("Remote URLs are not allowed to access the IPC");
    route(*message, window_label, *reply);
  } catch (const std::exception& e) {
    fail_unexpectedly(e.what(), message, reply, window_label);
  } catch (...) {
    fail_unexpectedly("unknown exception", message, reply, window_label);
  }
}

void Bridge::route(const CommandMessage& message, const std::string& window_label,
                   const service::Reply& reply) {
  if (message.module) {
    auto inner = message.body.find("message");
    if (inner == message.body.end()) return reply.fail("missing field `message`");
    if (*message.module == "Event") return events_.handle(*inner, reply);
    return core_(*message.module, *inner, window_label, reply);
  }

  std::string_view cmd = message.cmd;
  if (cmd.starts_with(kServicePrefix)) {
    cmd.remove_prefix(kServicePrefix.size());
    auto bar = cmd.find('|');
    std::string service_name(cmd.substr(0, bar));
    std::string command = bar == std::string_view::npos ? "" : std::string(cmd.substr(bar + 1));
    auto it = by_name_.find(service_name);
    if (it == by_name_.end()) return reply.fail("plugin " + service_name + " not found");
    try {
      it->second->handle(command, message.body, reply);
    } catch (const std::exception& e) {
      reply.fail(e.what());
    }
    return;
  }

  reply.fail("not implemented");
}

void Bridge::fail_unexpectedly(std::string_view what, const std::optional<CommandMessage>& message,
                               std::optional<service::Reply>& reply,
                               const std::string& window_label) noexcept {
  try {
    const std::string line = one_line(what);
    std::cerr << "Vellix: a page message" << (message ? " " + one_line(message->cmd, 80) : "")
              << " failed: " << line << std::endl;
    if (!message) return;
    if (!reply) reply = reply_for(window_label, message->callback, message->error);
    reply->fail("the host could not handle this command: " + line);
  } catch (...) {
    // Nothing more can be done without risking the process; the line above may be missing.
  }
}

void Bridge::notify_exit() {
  for (const auto& service : services_) service->on_exit();
}

}  // namespace vellix::bridge
