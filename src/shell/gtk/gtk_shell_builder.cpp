#include "gtk_shell_builder.hpp"

#include <algorithm>

#include "common/app_config.hpp"
#include "gtk_shell.hpp"
#include "test_hooks.hpp"

namespace lumaro::shell {
namespace {

class GtkShellBuilder final : public ShellBuilder {
public:
    explicit GtkShellBuilder(UrlLauncher launcher) { setup_.launcher = test_url_launcher_or(std::move(launcher)); }

    void add_deep_link_receiver(int argc, char** argv) override {
        setup_.deep_link_receiver = true;
        const std::vector<std::string> schemes{std::string(config::deep_link_scheme)};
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
        setup_.on_closed = [] { gtk_main_quit(); };
        GtkShell shell(std::move(context), setup_);
        shell.show();
        gtk_main();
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
