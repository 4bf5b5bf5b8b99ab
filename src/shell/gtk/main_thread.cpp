#include "main_thread.hpp"

#include <glib.h>

namespace lumaro::shell {

namespace {

gboolean run_once(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void free_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void on_main_thread(std::function<void()> task) {
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_once, new std::function<void()>(std::move(task)),
                               free_task);
}

void on_main_thread_after(std::chrono::milliseconds delay, std::function<void()> task) {
    GSource* source = g_timeout_source_new(static_cast<guint>(delay.count()));
    g_source_set_callback(source, run_once, new std::function<void()>(std::move(task)), free_task);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

}  // namespace lumaro::shell
