// The scripts the shell adds at document start to the top frame of every page of the window:
// in the page's own world the core script interface, the deep-link client, the opener client and
// the link-click interception; in the shell's own script world the bridge that carries the core
// interface's calls to the shell.
#pragma once

#include <string>
#include <vector>

namespace lumaro {

// The shell's own script world and its message handler. Only the bridge script runs there, and
// only in the top frame, so no other frame can reach the handler.
inline constexpr const char* bridge_world = "lumaro-bridge";
inline constexpr const char* bridge_message_handler = "lumaroBridge";
// The page world's handler of the same wire format, for whatever posts to it directly (frames
// inside the page, for instance): every call there is refused.
inline constexpr const char* page_message_handler = "lumaro";

struct InterfaceScripts {
    std::string core;
    std::string deep_link;
    std::string opener;
    std::string click_interception;
    std::string bridge;  // in bridge_world

    // The page world's scripts, in the order they are added.
    std::vector<const std::string*> in_order() const { return {&core, &deep_link, &opener, &click_interception}; }
};

InterfaceScripts make_interface_scripts(bool intercept_link_clicks);

}  // namespace lumaro
