#include <glib-unix.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/cpu_painting.hpp"
#include "platform/gtk/gobject_ref.hpp"
#include "platform/gtk/gtk_host_window.hpp"
#include "platform/gtk/gtk_main_thread.hpp"
#include "platform/host_platform.hpp"
#include "vellix/app_id.hpp"
#include "vellix/version.hpp"

namespace vellix::platform {

namespace gtk {
namespace {

class GtkHostPlatform final : public HostPlatform, public Windows {
 public:
  GtkHostPlatform(const UserFolders& folders, bool allow_automation)
      : automation_(allow_automation) {
    // Read by the web processes WebKit starts; a choice the user made there is kept. Set before
    // GTK starts any thread of its own.
    if (paints_on_cpu("/dev/dri")) {
      g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
      compositing_ = Compositing::kOff;
    }
    // GTK is not given the command line (main() reads it), so it learns the names the desktop
    // matches the window with from here: the program name (the Wayland app id and the WM_CLASS
    // instance) and the WM_CLASS class.
    g_set_prgname(std::string(kAppId).c_str());
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
    gdk_set_program_class(std::string(kWindowClass).c_str());
    const std::string data_dir = (folders.app_cache / "webview").string();
    const std::string cache_dir = (folders.app_cache / "cache").string();
    auto manager = GObjectRef<WebKitWebsiteDataManager>::adopt(
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr));
    context_ = GObjectRef<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager.get()));
    if (automation_) {
      webkit_web_context_set_automation_allowed(context_.get(), TRUE);
      g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started),
                       this);
    }
    // What a desktop session sends at logout and shutdown, and a terminal's Ctrl+C: handled in
    // the main loop, where a close can be asked for the way a user asks for one.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
      end_signal_sources_.push_back(g_unix_signal_add(signal, on_end_signal, this));
  }

  ~GtkHostPlatform() override {
    // Until here a further signal was only noted, so the end under way (saving what the
    // services hold) ran to its end; from here the system's default applies again.
    for (const guint source : end_signal_sources_) g_source_remove(source);
    windows_.clear();
    if (context_) g_signal_handlers_disconnect_by_data(context_.get(), this);
  }

  Window& create_window(const WindowConfig& config, const WebViewSetup& setup,
                        const IconImage& icon) override {
    register_scheme(setup);
    GtkHostWindow::Callbacks callbacks;
    callbacks.close_requested = [this](GtkHostWindow& window) { return ask_to_close(window); };
    callbacks.destroyed = [this](GtkHostWindow& window) { forget(window.label()); };
    auto window = std::make_unique<GtkHostWindow>(context_.get(), config, setup, icon, automation_,
                                                  compositing_, std::move(callbacks));
    auto& ref = *window;
    windows_[config.label] = std::move(window);
    ref.load(config.url);
    return ref;
  }

  void give_frameless_shadow(Window& window) override {
    auto& gtk_window = static_cast<GtkHostWindow&>(window);
    // A client-side-decorated window with an empty title bar: GTK draws the shadow and takes the
    // resize edges while the page keeps the whole content area. Must happen before the window is
    // realised; later it only takes effect on the next map.
    gtk_window_set_decorated(gtk_window.gtk_window(), TRUE);
    GtkWidget* empty_titlebar = gtk_fixed_new();
    gtk_widget_set_size_request(empty_titlebar, -1, 0);
    gtk_window_set_titlebar(gtk_window.gtk_window(), empty_titlebar);
    gtk_widget_show(empty_titlebar);
  }

  void set_close_request_handler(
      std::function<void(Window&, std::function<void()>)> handler) override {
    close_request_handler_ = std::move(handler);
  }

  void run() override {
    if (windows_.empty()) return;
    for (const auto& [label, window] : windows_) window->present_initially();
    gtk_main();
  }

  void run_after(std::chrono::milliseconds delay, std::function<void()> task) override {
    auto* boxed = new std::function<void()>(std::move(task));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
        [](gpointer data) -> gboolean {
          run_guarded(*static_cast<std::function<void()>*>(data));
          return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  MainThread& main_thread() override { return main_thread_; }
  Windows& windows() override { return *this; }

  Window* find(const std::string& label) override {
    auto it = windows_.find(label);
    return it == windows_.end() || it->second->destroyed() ? nullptr : it->second.get();
  }
  std::vector<std::string> labels() const override {
    std::vector<std::string> labels;
    for (const auto& [label, window] : windows_)
      if (!window->destroyed()) labels.push_back(label);
    return labels;
  }

  OpenWithSystem open_with_system() override {
    return [](const std::string& uri, const std::optional<std::string>&) {
      GError* error = nullptr;
      const bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
      if (error) g_error_free(error);
      return ok;
    };
  }

  std::string framework_version() const override {
    return "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
           std::to_string(webkit_get_minor_version()) + "." +
           std::to_string(webkit_get_micro_version()) + ", GTK " +
           std::to_string(gtk_get_major_version()) + "." + std::to_string(gtk_get_minor_version()) +
           "." + std::to_string(gtk_get_micro_version());
  }

 private:
  void register_scheme(const WebViewSetup& setup) {
    if (scheme_registered_) return;
    scheme_registered_ = true;
    serve_ = setup.serve;
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, setup.own_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, setup.own_scheme.c_str());
    webkit_web_context_register_uri_scheme(context_.get(), setup.own_scheme.c_str(),
                                           on_scheme_request, this, nullptr);
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
    auto* platform = static_cast<GtkHostPlatform*>(self);
    std::string error;
    std::optional<SchemeResponse> response;
    try {
      if (platform->serve_)
        response = platform->serve_(webkit_uri_scheme_request_get_uri(request), error);
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    if (!response) {
      GError* failure =
          g_error_new_literal(g_quark_from_static_string("vellix-assets"), 404, error.c_str());
      webkit_uri_scheme_request_finish_error(request, failure);
      g_error_free(failure);
      return;
    }
    auto* body = new std::string(std::move(response->body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        body);
    auto stream = GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
    g_bytes_unref(bytes);
    auto answer = GObjectRef<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response->status),
                                          nullptr);
    webkit_uri_scheme_response_set_content_type(answer.get(), response->content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response->headers)
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                    gpointer self) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "Vellix");
    webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_web_view), self);
  }

  // The driver asks for a browsing context: it gets the main window's web view, which was made
  // controllable by automation.
  static WebKitWebView* on_automation_web_view(WebKitAutomationSession*, gpointer self) {
    auto* platform = static_cast<GtkHostPlatform*>(self);
    for (const auto& entry : platform->windows_)
      if (!entry.second->destroyed()) return entry.second->web_view();
    return nullptr;
  }

  // Hands a close the system asked for to the handler; false when there is none.
  bool ask_to_close(Window& window) {
    if (!close_request_handler_) return false;
    const std::string label = window.label();
    close_request_handler_(window, [this, label] {
      if (auto* w = find(label)) w->close();
    });
    return true;
  }

  static gboolean on_end_signal(gpointer self) {
    auto* platform = static_cast<GtkHostPlatform*>(self);
    try {
      for (const auto& label : platform->labels())
        if (auto* window = platform->find(label); window && !platform->ask_to_close(*window))
          window->close();
    } catch (const std::exception& error) {
      std::cerr << "Vellix: the windows could not be asked to close: " << error.what() << std::endl;
      gtk_main_quit();
    }
    return G_SOURCE_CONTINUE;
  }

  void forget(const std::string& label) {
    // Destroyed windows are dropped once the signal that reported it has returned.
    main_thread_.post([this, label] {
      auto it = windows_.find(label);
      if (it != windows_.end() && it->second->destroyed()) windows_.erase(it);
    });
    bool any_open = false;
    for (const auto& [name, window] : windows_) any_open = any_open || !window->destroyed();
    if (!any_open) gtk_main_quit();
  }

  bool automation_;
  Compositing compositing_ = Compositing::kThroughGl;
  GObjectRef<WebKitWebContext> context_;
  GtkMainThread main_thread_;
  bool scheme_registered_ = false;
  std::function<std::optional<SchemeResponse>(const std::string&, std::string&)> serve_;
  std::function<void(Window&, std::function<void()>)> close_request_handler_;
  std::map<std::string, std::unique_ptr<GtkHostWindow>> windows_;
  std::vector<guint> end_signal_sources_;
};

}  // namespace
}  // namespace gtk

std::unique_ptr<HostPlatform> HostPlatform::create(const UserFolders& folders,
                                                   bool allow_automation) {
  return std::make_unique<gtk::GtkHostPlatform>(folders, allow_automation);
}

}  // namespace vellix::platform
