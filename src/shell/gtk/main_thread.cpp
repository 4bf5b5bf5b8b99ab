/*
 * Moves the task to the heap so that GLib can carry it as a plain pointer, and deletes it in the
 * destroy callback after its single run.
 */
#include "main_thread.hpp"

#include <glib.h>

namespace lumaro::shell {

void on_main_thread(std::function<void()> task) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace lumaro::shell
