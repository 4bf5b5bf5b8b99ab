// What the start-up and the command routing need of a web-view shell. The GTK layer in gtk/
// implements it; tests put fakes in its place.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lib/commands/command_call.hpp"
#include "common/result.hpp"

namespace lumaro {
struct AppContext;
}

namespace lumaro::shell {

// Hands a URL to the system's default handler (browser, mail program, telephony handler).
using UrlLauncher = std::function<Result<Done>(const std::string& url)>;

using CommandHandler = Handled (*)(CommandCall&);

// The running window, as the facility commands see it. Called on the main thread only.
class WindowServices {
public:
    virtual ~WindowServices() = default;
    // The value of a read-only query such as "window.title" or "app.shell_version".
    virtual nlohmann::json query(std::string_view facility) = 0;
    virtual void toggle_maximize() = 0;
    virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
};

class ShellBuilder {
public:
    virtual ~ShellBuilder() = default;
    // The receiver takes its link from these arguments when the application is set up; a link
    // among them is erased from the process memory right here.
    virtual void add_deep_link_receiver(int argc, char** argv) = 0;
    virtual void add_url_opener(bool intercept_link_clicks) = 0;
    virtual void set_command_handler(CommandHandler handler) = 0;
    // Creates the window, sets up the facilities and runs the event loop until the window
    // closes. Answers why, when the application could not be built or run.
    virtual std::optional<std::string> run(AppContext context) = 0;
};

}  // namespace lumaro::shell
