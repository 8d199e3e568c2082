/*
 * Answers the app module's commands directly from CoreContext, through the reply. Known but
 * disallowed commands fail through that same reply, while an unknown name throws and leaves the
 * reply to the caller.
 */
#include <array>
#include <string_view>

#include "core/command_decoding.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "service/args.hpp"

namespace vellix::core {

namespace {
// Used only for the unknown-command text, so it has to be kept in step with the comparisons in
// run_app.
constexpr std::array<std::string_view, 6> kCommands = {
    "getAppVersion", "getAppName", "getHostVersion", "takeImportFile", "show", "hide"};
}

void run_app(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply) {
  const auto cmd = command_name(message);
  if (cmd == "getAppVersion") return reply.ok(ctx.app_version);
  if (cmd == "getAppName") return reply.ok(ctx.app_name);
  if (cmd == "getHostVersion") return reply.ok(ctx.framework_version);
  if (cmd == "takeImportFile") {
    const auto offered = ctx.import_offer.take();
    return offered ? reply.ok(*offered) : reply.ok(nullptr);
  }
  if (cmd == "show" || cmd == "hide") return reply.fail(not_in_allowlist("app > " + cmd));
  throw service::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
