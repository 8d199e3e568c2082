// The baseline web view: a bare GTK window holding a WebKitGTK web view that shows a blank page
// from a custom scheme ("bench://localhost/"), and answers every message posted to the "echo"
// handler by evaluating `window.__echo(<message>)` in the page — the least a native bridge can
// do. A second handler, "callback", answers the way Vellix's page protocol does (below). Under
// WebKitWebDriver (BENCH_AUTOMATION=1) the driver controls this web view, so the benchmark
// drives it exactly as it drives Vellix.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

GtkWidget* web_view = nullptr;

constexpr const char kBlankPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>bench</title></head>"
    "<body></body></html>";

void serve(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream =
      g_memory_input_stream_new_from_data(kBlankPage, sizeof kBlankPage - 1, nullptr);
  webkit_uri_scheme_request_finish(request, stream, sizeof kBlankPage - 1, "text/html");
  g_object_unref(stream);
}

// Echoes the message text back into the page as a string argument.
void on_echo(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  gchar* json = jsc_value_to_json(value, 0);
  std::string script = "window.__echo(" + std::string(json ? json : "null") + ");";
  g_free(json);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web_view), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

// Answers the way the program's page protocol does: the page sends JSON text naming a one-shot
// callback property of the window ("_" + id), and the answer script hands the id and the value
// to the page's answer function, which calls that property if it is still there. Gives the round
// trip of a bare web view that pays the protocol's per-command bookkeeping (two window properties
// made and deleted, and a look-up of one of them per answer).
void on_callback(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  gchar* text = jsc_value_to_string(value);
  JSCValue* message = jsc_value_new_from_json(jsc_value_get_context(value), text);
  JSCValue* callback = jsc_value_object_get_property(message, "callback");
  const std::string id = std::to_string(static_cast<std::uint32_t>(jsc_value_to_double(callback)));
  gchar* json = jsc_value_to_json(value, 0);
  const std::string script =
      "__benchAnswer([" + id + "," + std::string(json ? json : "null") + "]);";
  g_free(json);
  g_object_unref(callback);
  g_object_unref(message);
  g_free(text);
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web_view), script.c_str(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

WebKitWebView* on_automation_web_view(WebKitAutomationSession*, gpointer) {
  return WEBKIT_WEB_VIEW(web_view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "bench");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_web_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const bool automation = g_strcmp0(g_getenv("BENCH_AUTOMATION"), "1") == 0;
  WebKitWebContext* context = webkit_web_context_new();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bench");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bench");
  webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::echo", G_CALLBACK(on_echo), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "echo");
  g_signal_connect(content, "script-message-received::callback", G_CALLBACK(on_callback), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "callback");

  web_view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                              content, "is-controlled-by-automation", automation, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 700);
  gtk_container_add(GTK_CONTAINER(window), web_view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), "bench://localhost/");
  gtk_main();
  return EXIT_SUCCESS;
}
