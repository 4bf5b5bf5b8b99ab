// Whether this process's HTTP agent listens, for the page's printer settings: a second program on the
// agent's port leaves the web edition on this computer without the desktop's printers.
#pragma once

#include <optional>
#include <string>

namespace lumaro::print {

struct AgentAvailability {
    // None while the agent has not tried to listen yet.
    std::optional<bool> listening;
    std::string failure;  // why it does not, when it does not
};

void set_agent_availability(AgentAvailability availability);
AgentAvailability agent_availability();

}  // namespace lumaro::print
