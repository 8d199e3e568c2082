/*
 * Carries closures from any thread to the GLib main loop: post() boxes each one on the heap for a
 * one-shot source, which runs it through run_guarded().
 */
#include "platform/gtk/gtk_main_thread.hpp"

#include <glib.h>

#include <exception>
#include <iostream>

namespace vellix::platform::gtk {

void run_guarded(const std::function<void()>& task) noexcept {
  try {
    task();
  } catch (const std::exception& error) {
    std::cerr << "Vellix: a task of the main loop failed: " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "Vellix: a task of the main loop failed" << std::endl;
  }
}

void GtkMainThread::post(std::function<void()> task) {
  auto* boxed = new std::function<void()>(std::move(task));
  // G_PRIORITY_DEFAULT keeps tasks level with ordinary events, not behind them; the destroy notify
  // frees the box once the source goes.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        run_guarded(*static_cast<std::function<void()>*>(data));
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace vellix::platform::gtk
