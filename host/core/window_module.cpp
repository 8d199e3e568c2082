#include <stdexcept>
#include <string>

#include "core/command_decoding.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "core/window_operations.hpp"
#include "service/answer.hpp"
#include "service/args.hpp"

namespace vellix::core {

void run_window(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const service::Reply& reply) {
  const auto cmd = command_name(message);
  if (cmd == "createWebview")
    return reply.fail("window > createWebview is not offered: this program opens no other window");
  if (cmd != "manage") return reply.fail(not_in_allowlist("window > " + cmd));

  const auto data = required_object(message, cmd, "data");
  const auto label = service::optional_arg<std::string>(data, cmd, "label");
  const auto type =
      service::required_arg<std::string>(required_object(data, cmd, "cmd"), cmd, "type");
  const WindowOperation operation = find_window_operation(type);
  if (operation == nullptr) return reply.fail(not_in_allowlist("window > " + type));

  // Posted rather than run here so that window operations keep their arrival order with the
  // other work queued to the main thread, and the window is looked up when the operation runs.
  const std::string target = label && !label->empty() ? *label : sender_label;
  platform::Windows& windows = ctx.windows;
  ctx.main_thread.post([&windows, target, operation, reply] {
    service::answer(reply, [&] {
      platform::Window* window = windows.find(target);
      if (window == nullptr)
        throw std::runtime_error("webview not found: invalid label or it was closed");
      return operation(*window);
    });
  });
}

}  // namespace vellix::core
