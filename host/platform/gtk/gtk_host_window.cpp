/*
 * Builds a top-level GTK window around one WebKit web view and answers the platform-neutral window
 * calls by passing them on to GTK and GDK. Signals carry control the other way: page messages go
 * to `setup_.on_message`, navigations are allowed or refused, and close and destroy events reach
 * the owner through `callbacks_`. GTK may destroy the window before this object goes, so `window_`
 * and `web_view_` turn null at that moment and serve as the sign of it. Construction leaves the
 * window hidden; the owner then calls `load` and later `present_initially`. Positions and sizes
 * are reported in device pixels, while GTK counts in logical ones.
 */
#include "platform/gtk/gtk_host_window.hpp"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/gtk/gtk_file_dialogs.hpp"

namespace vellix::platform::gtk {

namespace {

// GDK gives monitor geometry in logical pixels, so position and size are both multiplied by the
// scale. A monitor at x 1920 measuring 1920 by 1080 with scale 2 is reported at x 3840 with size
// 3840 by 2160. The model can be null, and then the name is left as it was.
Monitor describe(GdkMonitor* monitor) {
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  Monitor m;
  if (const char* model = gdk_monitor_get_model(monitor)) m.name = model;
  m.position = {area.x * scale, area.y * scale};
  m.size = {area.width * scale, area.height * scale};
  m.scale_factor = scale;
  return m;
}

}  // namespace

// Each signal below is given `this` as its data, so the object must stay at one address and its
// handlers must be disconnected before it is freed. The config and setup are kept as members
// because later callbacks read them.
GtkHostWindow::GtkHostWindow(WebKitWebContext* context, const WindowConfig& config,
                             const WebViewSetup& setup, const IconImage& icon, bool automation,
                             Compositing compositing, Callbacks callbacks)
    : config_(config), setup_(setup), callbacks_(std::move(callbacks)) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), config_.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), config_.width, config_.height);
  gtk_window_set_resizable(GTK_WINDOW(window_), config_.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window_), config_.decorations);
  gtk_window_set_keep_above(GTK_WINDOW(window_), config_.always_on_top);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), config_.skip_taskbar);
  gtk_window_set_focus_on_map(GTK_WINDOW(window_), config_.focus);
  if (config_.centered) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);

  // Pixels are packed RGBA, 8 bits a channel, with no padding between rows: a 32 pixel wide icon
  // has a row length of 32 * 4 = 128 bytes. An empty image leaves the icon unset.
  if (!icon.rgba.empty()) {
    auto pixbuf = GObjectRef<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                 icon.height, icon.width * 4, nullptr, nullptr));
    gtk_window_set_icon(GTK_WINDOW(window_), pixbuf.get());
  }

  content_manager_ = GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  // Scripts run in the top frame only, before the page's own scripts, in the order they were
  // added. The manager holds its own reference to each one, so ours is dropped straight away.
  for (const auto& source : setup_.document_start_scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_manager_.get(), script);
    webkit_user_script_unref(script);
  }
  // The signal is connected before the handler name is registered, so no message can arrive with
  // nobody listening. The detail after `::` must equal the registered name, or the callback would
  // not run for it.
  message_signal_ =
      SignalConnection(content_manager_.get(),
                       g_signal_connect(content_manager_.get(), "script-message-received::vellix",
                                        G_CALLBACK(on_script_message), this));
  webkit_user_content_manager_register_script_message_handler(content_manager_.get(), "vellix");

  // These three properties can be set only while the view is being constructed, hence
  // `g_object_new` instead of setters afterwards.
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                           "user-content-manager", content_manager_.get(),
                                           "is-controlled-by-automation", automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  webkit_settings_set_enable_developer_extras(settings, config_.developer_tools);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  // This WebKit composites always or never (it no longer does on demand). Never compositing
  // draws a page as one picture on the processor, with no GL at all. (WebKitWebDriver's
  // screenshot then waits for the page's next paint: the end-to-end harness makes one.)
  if (compositing == Compositing::kOff)
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);

  // Only the child is shown here. The window itself stays unmapped, and GTK applies the maximize
  // and fullscreen requests when it is first shown.
  gtk_widget_show(GTK_WIDGET(web_view_));
  if (config_.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  if (config_.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
}

// Open dialogs are ended first, while their parent still exists. Our handlers come off before
// `gtk_widget_destroy`, otherwise `on_destroy` would run and call the owner back about an object
// already being deleted. When GTK destroyed the window earlier, `window_` is null and that part is
// skipped.
GtkHostWindow::~GtkHostWindow() {
  dialogs_.cancel_all();
  message_signal_.disconnect();
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    if (web_view_) g_signal_handlers_disconnect_by_data(web_view_, this);
    gtk_widget_destroy(window_);
  }
}

void GtkHostWindow::load(const std::string& url) {
  webkit_web_view_load_uri(web_view_, url.c_str());
}

// A window configured as not visible stays hidden until `show` is called.
void GtkHostWindow::present_initially() {
  if (window_ && config_.visible) {
    gtk_widget_show(window_);
    if (config_.focus) gtk_window_present(GTK_WINDOW(window_));
  }
}

// TRUE stops GTK's default answer to the event, which is to destroy the window; FALSE lets it go
// ahead, and `on_destroy` follows.
gboolean GtkHostWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (window->callbacks_.close_requested && window->callbacks_.close_requested(*window))
    return TRUE;  // the handler finishes the close itself
  return FALSE;
}

// Pointers are cleared before any callback runs, so code called from here already sees
// `destroyed()` as true. The owner's callback comes last because nothing here may touch the object
// after it.
void GtkHostWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  window->message_signal_.disconnect();
  window->window_ = nullptr;
  window->web_view_ = nullptr;
  // A dialog still open is answered as cancelled: there is no window left to choose for.
  window->dialogs_.cancel_all();
  if (window->callbacks_.destroyed) window->callbacks_.destroyed(*window);
}

// Messages that are not strings are dropped, as are those arriving once the view is gone.
void GtkHostWindow::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                      gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (!window->web_view_ || !window->setup_.on_message) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  // This is an allocated copy. Both catch blocks fall through to the `g_free` at the end, so it is
  // released on failure too.
  gchar* text = jsc_value_to_string(value);
  const char* uri = webkit_web_view_get_uri(window->web_view_);
  // Nothing a page posts may end the program: an exception must not unwind into GTK.
  try {
    // The view has no URI until something has been loaded, and a `std::string` must not be built
    // from null.
    window->setup_.on_message(text, uri ? uri : "", window->config_.label);
  } catch (const std::exception& error) {
    std::cerr << "Vellix: a page message was dropped: " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "Vellix: a page message was dropped" << std::endl;
  }
  g_free(text);
}

// FALSE leaves the decision to WebKit's default, as happens for response decisions; TRUE says it
// was settled here.
gboolean GtkHostWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitURIRequest* request = webkit_navigation_action_get_request(
      webkit_navigation_policy_decision_get_navigation_action(navigation));
  const std::string uri = webkit_uri_request_get_uri(request);
  // The window only ever shows the program's own pages: a dropped file or a stray link must not
  // replace them.
  const std::string own = window->setup_.own_scheme + ":";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri.starts_with(own)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// GTK 3 has no getter for fullscreen, so the last reported state is kept for `is_fullscreen`.
// Returning FALSE lets GTK's own handler see the event too, which `is_maximized` relies on.
gboolean GtkHostWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<GtkHostWindow*>(self)->state_ = event->new_window_state;
  return FALSE;
}

// From here on, most calls use `window_` unchecked and need a live window. `GtkHostPlatform::find`
// returns null for a destroyed one.
void GtkHostWindow::minimize() {
  gtk_window_iconify(gtk_window());
}
void GtkHostWindow::unminimize() {
  gtk_window_deiconify(gtk_window());
}
void GtkHostWindow::maximize() {
  gtk_window_maximize(gtk_window());
}
void GtkHostWindow::unmaximize() {
  gtk_window_unmaximize(gtk_window());
}
void GtkHostWindow::toggle_maximize() {
  if (is_maximized()) {
    unmaximize();
  } else {
    maximize();
  }
}
void GtkHostWindow::show() {
  gtk_widget_show(window_);
  gtk_window_present(gtk_window());
}
void GtkHostWindow::hide() {
  gtk_widget_hide(window_);
}
// Destroys at once without a delete event, so `close_requested` is not asked again; that lets the
// close handler finish a close this way. `on_destroy` runs inside this call, and the null check
// makes a second close do nothing.
void GtkHostWindow::close() {
  if (window_) gtk_widget_destroy(window_);
}
void GtkHostWindow::set_focus() {
  gtk_window_present(gtk_window());
}

void GtkHostWindow::center() {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkWindow* gdk_window = gtk_widget_get_window(window_);
  // Before the window is realised it has no GDK window, so the primary monitor stands in, then the
  // first one. Wayland reports no primary monitor.
  GdkMonitor* monitor = gdk_window ? gdk_display_get_monitor_at_window(display, gdk_window)
                                   : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0;
  int height = 0;
  gtk_window_get_size(gtk_window(), &width, &height);
  // The work area leaves out panels and may not start at zero. With an area of 1920 by 1040 at (0,
  // 40) and a window of 800 by 600, the corner lands at x 0 + 560 = 560 and y 40 + 220 = 260.
  gtk_window_move(gtk_window(), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
}

// Hands the move to the window manager as if the primary button had been pressed on a title bar.
// No GDK event is at hand here, so the pointer's root position is queried and the current time
// stands in for the event's.
void GtkHostWindow::start_dragging() {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(gtk_window(), GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

// Returns only when the print dialog has been closed.
void GtkHostWindow::print() {
  auto operation = GObjectRef<WebKitPrintOperation>::adopt(webkit_print_operation_new(web_view_));
  webkit_print_operation_run_dialog(operation.get(), gtk_window());
}

double GtkHostWindow::scale_factor() const {
  return gtk_widget_get_scale_factor(window_);
}

Position GtkHostWindow::inner_position() const {
  const int scale = gtk_widget_get_scale_factor(window_);
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(web_view_));
  int x = 0;
  int y = 0;
  if (gdk_window) gdk_window_get_origin(gdk_window, &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(GTK_WIDGET(web_view_), &allocation);
  // A widget without a GDK window of its own reports its parent's, so its offset inside that must
  // be added. With its own window the origin already includes the offset, and adding it would
  // count it twice.
  if (gtk_widget_get_has_window(GTK_WIDGET(web_view_)) == FALSE) {
    x += allocation.x;
    y += allocation.y;
  }
  return {x * scale, y * scale};
}

Position GtkHostWindow::outer_position() const {
  const int scale = gtk_widget_get_scale_factor(window_);
  int x = 0;
  int y = 0;
  gtk_window_get_position(gtk_window(), &x, &y);
  return {x * scale, y * scale};
}

Size GtkHostWindow::inner_size() const {
  const int scale = gtk_widget_get_scale_factor(window_);
  GtkAllocation allocation;
  gtk_widget_get_allocation(GTK_WIDGET(web_view_), &allocation);
  return {allocation.width * scale, allocation.height * scale};
}

Size GtkHostWindow::outer_size() const {
  const int scale = gtk_widget_get_scale_factor(window_);
  int width = 0;
  int height = 0;
  gtk_window_get_size(gtk_window(), &width, &height);
  return {width * scale, height * scale};
}

bool GtkHostWindow::is_fullscreen() const {
  return (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}
bool GtkHostWindow::is_maximized() const {
  return gtk_window_is_maximized(gtk_window());
}
bool GtkHostWindow::is_resizable() const {
  return gtk_window_get_resizable(gtk_window());
}
bool GtkHostWindow::is_visible() const {
  return gtk_widget_get_visible(window_);
}

// Empty until the window has been realised, since only a GDK window can be located on a monitor.
std::optional<Monitor> GtkHostWindow::current_monitor() const {
  GdkWindow* gdk_window = gtk_widget_get_window(window_);
  if (!gdk_window) return std::nullopt;
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_window(gtk_widget_get_display(window_), gdk_window);
  if (!monitor) return std::nullopt;
  return describe(monitor);
}

std::optional<Monitor> GtkHostWindow::primary_monitor() const {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(gtk_widget_get_display(window_));
  if (!monitor) monitor = gdk_display_get_monitor(gtk_widget_get_display(window_), 0);
  if (!monitor) return std::nullopt;
  return describe(monitor);
}

std::vector<Monitor> GtkHostWindow::available_monitors() const {
  GdkDisplay* display = gtk_widget_get_display(window_);
  std::vector<Monitor> monitors;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
    monitors.push_back(describe(gdk_display_get_monitor(display, i)));
  return monitors;
}

std::string GtkHostWindow::theme() const {
  GtkSettings* settings = gtk_widget_get_settings(window_);
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme_name, nullptr);
  // Either sign is enough: the setting that prefers dark, or a theme name such as `Adwaita-dark`.
  // The suffix test is case-sensitive, and the null check is needed because a `string_view` cannot
  // be made from null.
  const bool dark = prefer_dark || (theme_name && std::string_view(theme_name).ends_with("-dark"));
  g_free(theme_name);
  return dark ? "dark" : "light";
}

// The window becomes the dialog's parent, and `done` is handed over for `dialogs_` to run when the
// dialog ends, which `on_destroy` also brings about.
void GtkHostWindow::open_dialog(const OpenDialogOptions& options,
                                std::function<void(std::optional<std::vector<std::string>>)> done) {
  dialogs_.show_open(gtk_window(), options, std::move(done));
}

void GtkHostWindow::save_dialog(const SaveDialogOptions& options,
                                std::function<void(std::optional<SavePick>)> done) {
  dialogs_.show_save(gtk_window(), options, std::move(done));
}

// A script sent after the window was destroyed is dropped silently. No callback is passed, so
// neither its result nor an error comes back to the caller.
void GtkHostWindow::evaluate_script(const std::string& script) {
  if (!web_view_) return;
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vellix::platform::gtk
