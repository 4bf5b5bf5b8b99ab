/*
 * Gathers the shell's options into one ShellSetup, then runs the window from them. The add_ and
 * set_ calls only record choices, so they have to come before run(). run() starts GTK and claims
 * the profile's name; a process whose arguments were handed over stops there, while any other
 * builds the window and stays in the main loop until it closes.
 */
#include "gtk_shell_builder.hpp"

#include <algorithm>

#include "common/app_config.hpp"
#include "gtk_shell.hpp"
#include "lib/profile/instance_name.hpp"
#include "single_instance.hpp"
#include "test_hooks.hpp"

namespace lumaro::shell {
namespace {

class GtkShellBuilder final : public ShellBuilder {
public:
    explicit GtkShellBuilder(UrlLauncher launcher) { setup_.launcher = test_url_launcher_or(std::move(launcher)); }

    void add_deep_link_receiver(int argc, char** argv) override {
        setup_.deep_link_receiver = true;
        const std::vector<std::string> schemes{std::string(config::deep_link_scheme)};
        // Copies the pointers, not the strings: taking the flag out leaves argv itself as it was,
        // while the capture below still reads the process's own argument memory. A negative argc
        // gives an empty list.
        std::vector<char*> arguments(argv, argv + std::max(argc, 0));
        setup_.automation = take_automation_flag(arguments);
        setup_.arguments = capture_process_arguments(static_cast<int>(arguments.size()), arguments.data(), schemes);
    }
    void add_url_opener(bool intercept_link_clicks) override {
        setup_.url_opener = true;
        setup_.intercept_link_clicks = intercept_link_clicks;
    }
    void set_command_handler(CommandHandler handler) override { setup_.command_handler = handler; }

    std::optional<std::string> run(AppContext context) override {
        if (!init_gtk()) return "cannot open the display";
        // Null until the window exists and again once the loop has ended, so the callback, which
        // holds a reference to this variable, drops a start that comes outside that span.
        GtkShell* running = nullptr;
        SingleInstance instance(instance_name(config::identifier, profile_data_folder()), setup_.arguments,
                                [&running](const std::vector<std::string>& arguments) {
                                    if (running) running->take_later_start(arguments);
                                });
        // The profile's window runs in another process and has the arguments now.
        if (instance.role() == SingleInstance::Role::handed_over) return std::nullopt;
        // Set before setup_ is copied into the shell; without it closing the window would leave
        // gtk_main() running.
        setup_.on_closed = [] { gtk_main_quit(); };
        GtkShell shell(std::move(context), setup_);
        running = &shell;
        shell.show();
        gtk_main();
        running = nullptr;
        return std::nullopt;
    }

private:
    ShellSetup setup_;
};

}  // namespace

std::unique_ptr<ShellBuilder> make_gtk_shell_builder(UrlLauncher launcher) {
    return std::make_unique<GtkShellBuilder>(std::move(launcher));
}

}  // namespace lumaro::shell
