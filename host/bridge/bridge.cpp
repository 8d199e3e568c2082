#include "bridge/bridge.hpp"

#include "bridge/answer_script.hpp"
#include "bridge/command_message.hpp"
#include "bridge/origin.hpp"

namespace vellix::bridge {

namespace {
constexpr std::string_view kServicePrefix = "plugin:";
}

Bridge::Bridge(ScriptRunner& runner, EventHub& events, CoreDispatch core)
    : runner_(runner), events_(events), core_(std::move(core)) {}

void Bridge::register_service(std::shared_ptr<Service> service) {
  by_name_[service->name()] = service.get();
  services_.push_back(std::move(service));
}

Reply Bridge::reply_for(const std::string& window_label, std::uint32_t callback,
                        std::uint32_t error) {
  return Reply([this, window_label, callback, error](Outcome outcome) {
    const auto id = outcome.ok ? callback : error;
    runner_.run_script(window_label, outcome.json_text
                                         ? answer_script_for_json_text(id, *outcome.json_text)
                                         : answer_script(id, outcome.value));
  });
}

void Bridge::receive(const std::string& text, const std::string& page_url,
                     const std::string& window_label) {
  auto parsed = parse_command_message(text);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    runner_.run_script(window_label, console_script("error", "JSON error: " + *problem));
    return;
  }
  auto& message = std::get<CommandMessage>(parsed);

  if (message.cmd == kPageLoadCommand) {
    // The load notice gets no answer; its callbacks simply stay in the page.
    auto url = message.body.value("url", page_url);
    for (const auto& service : services_) service->on_page_load(url);
    return;
  }

  Reply reply = reply_for(window_label, message.callback, message.error);
  if (origin_of(page_url) != kOwnOrigin) {
    reply.fail("Remote URLs are not allowed to access the IPC");
    return;
  }

  if (message.module) {
    auto inner = message.body.find("message");
    if (inner == message.body.end()) return reply.fail("missing field `message`");
    if (*message.module == "Event") return events_.handle(*inner, window_label, reply);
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

void Bridge::notify_exit() {
  for (const auto& service : services_) service->on_exit();
}

}  // namespace vellix::bridge
