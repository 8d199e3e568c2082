#include "core/dispatch_core.hpp"

#include <exception>

#include "core/modules.hpp"

namespace vellix::core {

void dispatch_core(const std::string& module, const nlohmann::json& message,
                   const std::string& sender_label, CoreContext& ctx, service::Reply reply) {
  try {
    if (module == "App") return run_app(message, ctx, reply);
    if (module == "Process") return run_process(message, ctx, reply);
    if (module == "Fs") return run_fs(message, ctx, reply);
    if (module == "Window") return run_window(message, sender_label, ctx, reply);
    if (module == "Shell") return run_shell(message, ctx, reply);
    if (module == "Dialog") return run_dialog(message, sender_label, ctx, reply);
    if (module == "Notification") return run_notification(message, reply);
    if (module == "Event")
      return reply.fail("the Event module is answered by the bridge router, not the core modules");
    reply.fail("The `" + module +
               "` module is not enabled. You must enable one of its APIs in the allowlist.");
  } catch (const std::exception& e) {
    // Decoding failures: a module throws before it hands any work off, so nothing has answered.
    reply.fail(e.what());
  }
}

}  // namespace vellix::core
