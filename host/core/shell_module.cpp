#include <array>
#include <string_view>

#include "core/command_decoding.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "core/shell_open_rule.hpp"
#include "service/args.hpp"

namespace vellix::core {

namespace {
constexpr std::array<std::string_view, 4> kCommands = {"open", "execute", "stdinWrite",
                                                       "killChild"};
}

void run_shell(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply) {
  const auto cmd = command_name(message);
  if (cmd == "open") {
    const auto path = service::required_arg<std::string>(message, cmd, "path");
    const auto with = service::optional_arg<std::string>(message, cmd, "with");
    if (!may_open_with_system(path))
      return reply.fail("shell > open refused `" + path +
                        "`: only mailto:, tel:, http:// and https:// addresses may be opened");
    // Naming a program would let the page choose what runs; only the default handler is used.
    if (with)
      return reply.fail("shell > open refused: opening with a named program is not offered");
    if (!ctx.open_with_system(path, std::nullopt))
      return reply.fail("shell > open failed: no handler could open `" + path + "`");
    return reply.ok();
  }
  if (cmd == "execute" || cmd == "stdinWrite" || cmd == "killChild")
    return reply.fail(not_in_allowlist("shell > execute or shell > sidecar"));
  throw service::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
