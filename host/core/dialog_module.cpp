#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/args.hpp"
#include "core/answer_guard.hpp"
#include "core/command_decoding.hpp"
#include "core/dialog_options.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"

namespace vellix::core {

namespace {

constexpr std::array<std::string_view, 5> kCommands = {"openDialog", "saveDialog", "messageDialog",
                                                       "askDialog", "confirmDialog"};

constexpr const char* kNoWindow = "webview not found: invalid label or it was closed";

// The picks join the scope before the page hears of them, so its next file command is allowed.
// Resolving them touches the file system, so it happens on a worker.
void open_dialog(const OpenDialogRequest& request, platform::Window& window, CoreContext& ctx,
                 const bridge::Reply& reply) {
  FileScope& scope = ctx.scope;
  runtime::ThreadPool& workers = ctx.workers;
  const bool multiple = request.options.multiple;
  const bool directory = request.options.directory;
  const bool recursive = request.recursive;
  window.open_dialog(request.options, [&scope, &workers, multiple, directory, recursive,
                                       reply](std::optional<std::vector<std::string>> picked) {
    if (!picked || (picked->empty() && !multiple)) return reply.ok(nullptr);
    workers.submit([&scope, multiple, directory, recursive, reply, paths = *std::move(picked)] {
      answer_from(reply, [&]() -> nlohmann::json {
        for (const auto& path : paths) {
          if (directory) {
            scope.allow_folder(path, recursive);
          } else {
            scope.allow_file(path);
          }
        }
        if (multiple) return paths;
        return paths.front();
      });
    });
  });
}

void save_dialog(const platform::SaveDialogOptions& options, platform::Window& window,
                 CoreContext& ctx, const bridge::Reply& reply) {
  FileScope& scope = ctx.scope;
  runtime::ThreadPool& workers = ctx.workers;
  window.save_dialog(options, [&scope, &workers, reply](std::optional<std::string> picked) {
    if (!picked) return reply.ok(nullptr);
    workers.submit([&scope, reply, path = *std::move(picked)] {
      answer_from(reply, [&]() -> nlohmann::json {
        scope.allow_file(path);
        return path;
      });
    });
  });
}

}  // namespace

void run_dialog(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const bridge::Reply& reply) {
  const auto cmd = command_name(message);
  if (cmd == "openDialog" || cmd == "saveDialog") {
    // Decoded before the window is looked up: a malformed request never shows a dialog.
    std::optional<OpenDialogRequest> open;
    std::optional<platform::SaveDialogOptions> save;
    if (cmd == "openDialog") {
      open = decode_open_dialog(message, cmd);
    } else {
      save = decode_save_dialog(message, cmd);
    }
    platform::Window* window = ctx.windows.find(sender_label);
    if (window == nullptr) return reply.fail(kNoWindow);
    if (open) return open_dialog(*open, *window, ctx, reply);
    return save_dialog(*save, *window, ctx, reply);
  }
  if (cmd == "messageDialog") return reply.fail(not_in_allowlist("dialog > message"));
  if (cmd == "askDialog") return reply.fail(not_in_allowlist("dialog > ask"));
  if (cmd == "confirmDialog") return reply.fail(not_in_allowlist("dialog > confirm"));
  throw bridge::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
