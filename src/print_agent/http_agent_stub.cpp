// Placeholder until the HTTP agent is built: the agent thread ends at once.
#include "http_agent.hpp"

namespace lumaro::print {

void run_print_agent_server(RequestSender) {}

}  // namespace lumaro::print
