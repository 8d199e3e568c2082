#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_decoding.hpp"
#include "core/dialog_options.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "core/save_path.hpp"
#include "service/answer.hpp"
#include "service/args.hpp"

namespace vellix::core {

namespace {

constexpr std::array<std::string_view, 5> kCommands = {"openDialog", "saveDialog", "messageDialog",
                                                       "askDialog", "confirmDialog"};

constexpr const char* kNoWindow = "webview not found: invalid label or it was closed";

// The picks join the scope before the page hears of them, so its next file command is allowed.
// Resolving them touches the file system, so it happens on a worker.
void open_dialog(const OpenDialogRequest& request, platform::Window& window, CoreContext& ctx,
                 const service::Reply& reply) {
  FileScope& scope = ctx.scope;
  service::Executor& workers = ctx.workers;
  const bool multiple = request.options.multiple;
  const bool directory = request.options.directory;
  const bool recursive = request.recursive;
  window.open_dialog(request.options, [&scope, &workers, multiple, directory, recursive,
                                       reply](std::optional<std::vector<std::string>> picked) {
    if (!picked || (picked->empty() && !multiple)) return reply.ok(nullptr);
    workers.submit([&scope, multiple, directory, recursive, reply, paths = *std::move(picked)] {
      service::answer(reply, [&]() -> nlohmann::json {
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

// Whether anything, even a dangling link, already has this name.
bool name_taken(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

// The pick becomes writable before the page hears of it, so its next file command is allowed.
// A name completed with the type's extension here was not the one the dialog's own overwrite
// question looked at: when a file of the completed name exists, the dialog is shown again with
// that name filled in, and its question decides.
void save_dialog(const platform::SaveDialogOptions& options, platform::Window& window,
                 CoreContext& ctx, const service::Reply& reply) {
  const std::string label = window.label();
  window.save_dialog(
      options, [&ctx, options, label, reply](std::optional<platform::SavePick> picked) {
        if (!picked) return reply.ok(nullptr);
        std::string path = with_type_extension(picked->path, options.filters, picked->filter);
        const bool completed = path != picked->path;
        ctx.workers.submit([&ctx, options, label, reply, completed, path = std::move(path)] {
          if (completed && name_taken(path)) {
            ctx.main_thread.post([&ctx, options, label, reply, path] {
              platform::Window* shown = ctx.windows.find(label);
              if (shown == nullptr) return reply.fail(kNoWindow);
              platform::SaveDialogOptions again = options;
              again.default_path = path;
              save_dialog(again, *shown, ctx, reply);
            });
            return;
          }
          service::answer(reply, [&]() -> nlohmann::json {
            ctx.scope.allow_file(path);
            return path;
          });
        });
      });
}

}  // namespace

void run_dialog(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const service::Reply& reply) {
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
  throw service::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
