// The application window on GTK 3 + WebKitGTK: window `main` with its web view serving the
// asset origin, the script interface, the deep-link receiver and the URL opener.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <webkit2/webkit2.h>

#include "lib/commands/command_router.hpp"
#include "lib/credentials/serial_task_queue.hpp"
#include "lib/startup/app_context.hpp"
#include "lib/startup/deep_link.hpp"
#include "lib/url/url_opener.hpp"
#include "shell/shell.hpp"

namespace lumaro::shell {

struct ShellSetup {
    bool deep_link_receiver = false;
    std::vector<std::string> arguments;  // the process arguments, program path first
    bool url_opener = false;
    bool intercept_link_clicks = false;
    CommandHandler command_handler = nullptr;
    UrlLauncher launcher;
    std::function<void()> on_closed;
    bool automation = false;  // test builds: driven through WebDriver (test_hooks.hpp)
};

// False when GTK cannot start (no display).
bool init_gtk();

// The profile's website data folder, in the user's data folder.
std::string profile_data_folder();

// Delivers an event to the listeners of the page shown in `view`.
void dispatch_page_event(WebKitWebView* view, std::string_view event, const nlohmann::json& payload);

class GtkShell final : public WindowServices {
public:
    // Needs GTK started. Creates the window and loads the application's first page.
    GtkShell(AppContext context, ShellSetup setup);
    ~GtkShell() override;
    GtkShell(const GtkShell&) = delete;
    GtkShell& operator=(const GtkShell&) = delete;

    void show();
    // A later start of the same profile: its link (when it carries one) becomes the current link and
    // reaches the page as a new link; the window comes to the front.
    void take_later_start(const std::vector<std::string>& arguments);
    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }

    nlohmann::json query(std::string_view facility) override;
    void toggle_maximize() override;
    void emit(std::string_view event, const nlohmann::json& payload) override;

private:
    static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
    static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                      gpointer self);
    static gboolean on_page_world_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                          gpointer);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);

    WebKitWebContext* make_web_context();
    WebKitUserContentManager* make_content_manager();
    void set_up_window(WebKitUserContentManager* content);

    void serve_asset(WebKitURISchemeRequest* request);
    void handle_script_message(JSCValue* value, WebKitScriptMessageReply* reply);
    void open_new_window_request(const char* uri);

    AppContext context_;
    ShellSetup setup_;
    DeepLinkReceiver links_;
    UrlOpener opener_;
    SerialTaskQueue credential_tasks_;  // libsecret calls block: kept off the main thread, in order
    std::unique_ptr<CommandRouter> router_;
    WebKitWebContext* web_context_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GtkWindow* window_ = nullptr;
};

}  // namespace lumaro::shell
