/*
 * In a test build, lets an automation session drive the window and can record opened URLs in a
 * file; otherwise the same functions do nothing or return their input. The signal handlers share
 * one AutomatedWindow: serve_automation fills it, the window's destruction empties it, and the
 * session's requests read it.
 */
#include "test_hooks.hpp"

#ifdef LUMARO_TEST_BUILD

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/app_config.hpp"

namespace lumaro::shell {
namespace {

// The numbers of the compiled-in version, for the session's capabilities.
void set_version(WebKitApplicationInfo* info) {
    // Reads up to three dot-separated numbers, digits only. "1.12" gives 1, then 1 * 10 + 2 = 12,
    // and stops at the missing dot with the third part still 0: 1.12.0.
    unsigned parts[3] = {0, 0, 0};
    std::string_view rest = config::version;
    for (unsigned& part : parts) {
        std::size_t end = rest.find('.');
        for (char c : rest.substr(0, end)) part = part * 10 + static_cast<unsigned>(c - '0');
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    webkit_application_info_set_version(info, parts[0], parts[1], parts[2]);
}

// Borrowed pointers, both null once the window is destroyed.
struct AutomatedWindow {
    WebKitWebView* view;
    GtkWindow* window;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<AutomatedWindow*>(data)->view;
}

// Runs when a session starts: names the application to it, then connects the handler that will
// answer its request for a view. The session takes its own reference to `info`, so ours is dropped
// here.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(config::product_name).c_str());
    set_version(info);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

void on_window_gone(GtkWidget*, gpointer data) {
    auto* automated = static_cast<AutomatedWindow*>(data);
    automated->view = nullptr;
    automated->window = nullptr;
}

void on_close(WebKitWebView*, gpointer data) {
    // Destroying the window runs on_window_gone, which clears the pointer, so a repeated close
    // finds null and does nothing.
    if (GtkWindow* window = static_cast<AutomatedWindow*>(data)->window) gtk_widget_destroy(GTK_WIDGET(window));
}

}  // namespace

bool take_automation_flag(std::vector<char*>& arguments) {
    if (arguments.empty()) return false;
    auto flag = [](const char* argument) { return argument != nullptr && argument == automation_flag; };
    // The search starts after the program path, which is why an empty list returns early. {app,
    // --automation, x} becomes {app, x} and answers true. The string_view comparison looks at the
    // text, not the pointer.
    auto kept = std::remove_if(arguments.begin() + 1, arguments.end(), flag);
    const bool found = kept != arguments.end();
    arguments.erase(kept, arguments.end());
    return found;
}

UrlLauncher test_url_launcher_or(UrlLauncher system) {
    const char* file = std::getenv(opened_urls_variable);
    if (file == nullptr || *file == '\0') return system;
    // The path is copied into the closure, so later changes to the environment don't affect it.
    return [path = std::string(file)](const std::string& url) -> Result<Done> {
        std::ofstream out(path, std::ios::app);
        out << url << '\n';
        // Flushed before the check, so that a failed write shows up in the stream's state and not
        // only when the file closes.
        out.flush();
        if (!out) return "cannot record the URL in " + path;
        return Done{};
    };
}

void serve_automation(WebKitWebContext* context, WebKitWebView* view, GtkWindow* window) {
    // Freed with the context, which outlives the window; a session that asks after the window
    // has gone gets no view.
    auto* automated = new AutomatedWindow{view, window};
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_gone), automated);
    g_signal_connect_data(context, "automation-started", G_CALLBACK(on_automation_started), automated,
                          [](gpointer data, GClosure*) { delete static_cast<AutomatedWindow*>(data); },
                          GConnectFlags{});
    g_signal_connect(view, "close", G_CALLBACK(on_close), automated);
    // Comes last, so the handlers are connected before a session can start.
    webkit_web_context_set_automation_allowed(context, TRUE);
}

}  // namespace lumaro::shell

#else

namespace lumaro::shell {

bool take_automation_flag(std::vector<char*>&) {
    return false;
}

UrlLauncher test_url_launcher_or(UrlLauncher system) {
    return system;
}

// Leaves the context at WebKit's default, which doesn't allow automation.
void serve_automation(WebKitWebContext*, WebKitWebView*, GtkWindow*) {}

}  // namespace lumaro::shell

#endif
