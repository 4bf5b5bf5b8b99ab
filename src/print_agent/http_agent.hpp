// The local HTTP print agent, a second client of the printer worker.
#pragma once

#include "print_channel.hpp"

namespace lumaro::print {

void run_print_agent_server(RequestSender sender);

}  // namespace lumaro::print
