// The shell builder and URL launcher of the GTK layer, as start-up wires them in.
#pragma once

#include <memory>
#include <string>

#include "shell/shell.hpp"

namespace lumaro::shell {

std::unique_ptr<ShellBuilder> make_gtk_shell_builder(UrlLauncher launcher);

// g_app_info_launch_default_for_uri.
Result<Done> launch_with_system_handler(const std::string& url);

}  // namespace lumaro::shell
