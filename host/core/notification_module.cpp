#include <array>
#include <string_view>

#include "core/command_decoding.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "service/args.hpp"

namespace vellix::core {

namespace {
constexpr std::array<std::string_view, 3> kCommands = {
    "isNotificationPermissionGranted", "requestNotificationPermission", "notification"};
}

// Notifications are never shown, so the permission is never granted.
void run_notification(const nlohmann::json& message, const service::Reply& reply) {
  const auto cmd = command_name(message);
  if (cmd == "isNotificationPermissionGranted") return reply.ok(false);
  if (cmd == "requestNotificationPermission") return reply.ok("denied");
  if (cmd == "notification") return reply.fail(not_in_allowlist("notification"));
  throw service::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
