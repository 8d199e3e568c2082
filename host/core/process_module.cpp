#include <array>
#include <cstdint>
#include <string_view>

#include "core/command_decoding.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "service/args.hpp"

namespace vellix::core {

namespace {
constexpr std::array<std::string_view, 2> kCommands = {"exit", "relaunch"};
}

void run_process(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply) {
  const auto cmd = command_name(message);
  if (cmd == "exit") {
    const auto code = service::optional_arg<std::int32_t>(message, cmd, "exitCode").value_or(0);
    ctx.exit_process(code);
    // Reached only when exit_process does not end the process (as in tests); answer anyway so
    // that the call still settles.
    return reply.ok();
  }
  if (cmd == "relaunch") return reply.fail(not_in_allowlist("process > relaunch"));
  throw service::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
