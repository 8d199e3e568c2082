#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "platform/gtk/gobject_ref.hpp"
#include "platform/gtk/gtk_file_dialogs.hpp"
#include "platform/host_platform.hpp"

namespace vellix::platform::gtk {

// Whether a web view composites its layers through GL (the default), or draws them on the
// processor as one picture (where GL would run in software; see `paints_on_cpu`).
enum class Compositing { kThroughGl, kOff };

// One GTK window holding one WebKit web view.
class GtkHostWindow : public Window {
 public:
  struct Callbacks {
    // The system asked to close the window (Alt+F4, the window manager); returns true when
    // the close is taken over and will be finished later with destroy().
    std::function<bool(GtkHostWindow&)> close_requested;
    // The window has been destroyed; the owner may delete this object afterwards.
    std::function<void(GtkHostWindow&)> destroyed;
  };

  GtkHostWindow(WebKitWebContext* context, const WindowConfig& config, const WebViewSetup& setup,
                const IconImage& icon, bool automation, Compositing compositing,
                Callbacks callbacks);
  ~GtkHostWindow() override;

  GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
  WebKitWebView* web_view() const { return web_view_; }
  bool destroyed() const { return window_ == nullptr; }
  void load(const std::string& url);
  // Shows the window as configured; separate from construction so that the window can still be
  // given its frame before it is realised.
  void present_initially();

  std::string label() const override { return config_.label; }
  void minimize() override;
  void unminimize() override;
  void maximize() override;
  void unmaximize() override;
  void toggle_maximize() override;
  void show() override;
  void hide() override;
  void close() override;
  void set_focus() override;
  void center() override;
  void start_dragging() override;
  void print() override;

  double scale_factor() const override;
  Position inner_position() const override;
  Position outer_position() const override;
  Size inner_size() const override;
  Size outer_size() const override;
  bool is_fullscreen() const override;
  bool is_maximized() const override;
  bool is_decorated() const override { return config_.decorations; }
  bool is_resizable() const override;
  bool is_visible() const override;
  std::optional<Monitor> current_monitor() const override;
  std::optional<Monitor> primary_monitor() const override;
  std::vector<Monitor> available_monitors() const override;
  std::string theme() const override;

  void open_dialog(const OpenDialogOptions& options,
                   std::function<void(std::optional<std::vector<std::string>>)> done) override;
  void save_dialog(const SaveDialogOptions& options,
                   std::function<void(std::optional<SavePick>)> done) override;

  void evaluate_script(const std::string& script) override;

 private:
  static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                   gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);

  WindowConfig config_;
  WebViewSetup setup_;
  Callbacks callbacks_;
  GtkWidget* window_ = nullptr;        // owned by GTK's toplevel list until destroyed
  WebKitWebView* web_view_ = nullptr;  // child of window_
  GObjectRef<WebKitUserContentManager> content_manager_;
  GdkWindowState state_ = GdkWindowState(0);
  SignalConnection message_signal_;
  FileDialogs dialogs_;
};

}  // namespace vellix::platform::gtk
