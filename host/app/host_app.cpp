#include "app/host_app.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/identity.hpp"
#include "app/main_window.hpp"
#include "app/platform_script_runner.hpp"
#include "app/single_instance.hpp"
#include "assets/embedded_assets.hpp"
#include "assets/origin_handler.hpp"
#include "assets/own_origin.hpp"
#include "bridge/bridge.hpp"
#include "bridge/page_scripts.hpp"
#include "core/dispatch_core.hpp"
#include "core/import_offer.hpp"
#include "icon/window_icon.hpp"
#include "instance/instance_lock.hpp"
#include "platform/host_platform.hpp"
#include "service/executor.hpp"
#include "storage/settings/settings_store.hpp"
#include "storage/sql/notes_bridge_options.hpp"
#include "storage/sql/notes_migrations.hpp"
#include "storage/sql/sql_bridge.hpp"

namespace vellix::app {

namespace {

constexpr std::string_view kCloseRequestedEvent = "vellix://close-requested";
// Tells the page that a later start handed over a file to import: the page takes it with the App
// module's takeImportFile, as it does once at start.
constexpr std::string_view kImportOfferedEvent = "vellix://import-offered";
constexpr std::chrono::milliseconds kCloseGracePeriod{2000};

// The one environment switch: lets WebKitWebDriver drive the window in end-to-end tests.
bool automation_requested() {
  const char* value = std::getenv("VELLIX_AUTOMATION");
  return value && std::string_view(value) == "1";
}

std::optional<platform::SchemeResponse> serve_asset(const assets::OriginHandler& handler,
                                                    const std::string& url, std::string& error) {
  auto answer = handler.handle(url);
  if (auto* failure = std::get_if<assets::AssetFailure>(&answer)) {
    error = failure->message;
    return std::nullopt;
  }
  auto& asset = std::get<assets::AssetResponse>(answer);
  platform::SchemeResponse response;
  response.status = asset.status;
  // The content type travels both ways WebKit reads it: as the response's MIME type and among
  // the headers the page sees.
  for (auto& [name, value] : asset.headers) {
    if (name == "Content-Type") response.content_type = value;
    response.headers.emplace_back(name, value);
  }
  response.body.assign(asset.body.begin(), asset.body.end());
  return response;
}

}  // namespace

int run_host(const std::optional<std::string>& file) {
  const auto folders = platform::user_folders(std::string(kIdentity.identifier));
  if (!folders) throw std::runtime_error("No App path was found!");

  // A later start on the same data folder hands over to the running program and ends.
  const auto lock = instance::InstanceLock::take(folders->app_data);
  if (lock.state() == instance::InstanceLock::State::kHeldElsewhere)
    return hand_over_to_running_program(folders->app_data, file);
  if (lock.state() == instance::InstanceLock::State::kUnavailable)
    std::cerr << "Vellix: whether the program already runs on this data folder is unknown ("
              << lock.problem() << "); starting anyway" << std::endl;

  // Declared in the order they depend on each other, so that they go in the reverse order: the
  // worker pool is joined before the scope its tasks use; the script runner outlives the bridge,
  // whose replies may still be answered by workers after it has gone.
  auto host = platform::HostPlatform::create(*folders, automation_requested());
  PlatformScriptRunner runner(host->main_thread(), host->windows());
  bridge::EventHub events(runner, bridge::EventNames::random());
  core::FileScope scope;
  core::ImportOffer import_offer(scope);
  if (file) import_offer.offer(*file);
  service::Executor workers{service::Executor::default_threads()};
  core::CoreContext core_context{host->windows(),
                                 host->main_thread(),
                                 workers,
                                 scope,
                                 import_offer,
                                 host->open_with_system(),
                                 [](int status) { std::_Exit(status); },
                                 std::string(kIdentity.product_name),
                                 std::string(kIdentity.version),
                                 host->framework_version()};
  bridge::Bridge bridge(runner, events,
                        [&core_context](const std::string& module, const nlohmann::json& message,
                                        const std::string& sender, service::Reply reply) {
                          core::dispatch_core(module, message, sender, core_context,
                                              std::move(reply));
                        });

  // The settings store first, then the SQL bridge with the migrations of notes.db and how its
  // undo and redo name a collection brought back under a name taken since, and its search index.
  bridge.register_service(std::make_shared<storage::SettingsStore>(folders->app_data, events));
  bridge.register_service(
      std::make_shared<storage::SqlBridge>(folders->app_data, storage::notes_database_migrations(),
                                           storage::notes_bridge_options(std::cerr)));

  const assets::OriginHandler origin_handler(assets::embedded_assets());
  const auto window_config = main_window_config();
  platform::WebViewSetup setup;
  setup.document_start_scripts =
      bridge::page_scripts(events.names(), {window_config.label}, window_config.label);
  setup.own_scheme = std::string(assets::kOwnScheme);
  setup.serve = [&origin_handler](const std::string& url, std::string& error) {
    return serve_asset(origin_handler, url, error);
  };
  setup.on_message = [&bridge](const std::string& text, const std::string& page_url,
                               const std::string& label) { bridge.receive(text, page_url, label); };

  const auto icon_pixels = icon::window_icon_rgba();
  auto& window =
      host->create_window(window_config, setup,
                          {icon::kWindowIconWidth, icon::kWindowIconHeight,
                           std::span<const unsigned char>(icon_pixels.data(), icon_pixels.size())});

  // A close the system asks for (the window manager, or the session ending the program) gives
  // the page a moment to store the note being edited: the page closes the window itself once
  // stored, or the window closes when the moment has passed.
  host->set_close_request_handler(
      [&events, &host](platform::Window& closing, std::function<void()> proceed) {
        events.emit(std::string(kCloseRequestedEvent), closing.label(), nullptr);
        host->run_after(kCloseGracePeriod, std::move(proceed));
      });

  // Setup hook: the frameless window gets the platform's shadow and resize edges.
  if (!host->windows().find("main")) throw std::runtime_error("the main window does not exist");
  host->give_frameless_shadow(window);

  const auto later_starts =
      lock.state() == instance::InstanceLock::State::kOwned
          ? serve_later_starts(
                folders->app_data, host->main_thread(), host->windows(), window_config.label,
                [&import_offer](const std::string& offered) { import_offer.offer(offered); },
                [&events, label = window_config.label] {
                  events.emit(std::string(kImportOfferedEvent), label, nullptr);
                })
          : nullptr;

  host->run();
  bridge.notify_exit();
  return 0;
}

}  // namespace vellix::app
