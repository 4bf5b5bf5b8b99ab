// The scripts the shell adds at document start to every page of the window: the core script
// interface, the deep-link client, the opener client and the link-click interception.
#pragma once

#include <string>
#include <vector>

namespace lumaro {

// The script message handler the page posts its calls to.
inline constexpr const char* bridge_message_handler = "lumaro";

struct InterfaceScripts {
    std::string core;
    std::string deep_link;
    std::string opener;
    std::string click_interception;

    std::vector<const std::string*> in_order() const { return {&core, &deep_link, &opener, &click_interception}; }
};

InterfaceScripts make_interface_scripts(bool intercept_link_clicks);

}  // namespace lumaro
