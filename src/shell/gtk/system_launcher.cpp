/*
 * Opens a URL through GIO's default handler and turns a failure into text, using GIO's own message
 * when there is one.
 */
#include <gio/gio.h>

#include "gtk_shell_builder.hpp"

namespace lumaro::shell {

Result<Done> launch_with_system_handler(const std::string& url) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return Done{};
    std::string text = error ? error->message : "no handler for " + url;
    g_clear_error(&error);
    return text;
}

}  // namespace lumaro::shell
