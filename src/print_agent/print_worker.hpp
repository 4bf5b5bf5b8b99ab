// The printer worker: the one thread that touches a serial port.
#pragma once

#include "print_channel.hpp"

namespace lumaro::print {

// Serves requests one at a time until every sending end of the channel is gone.
void run_print_worker(RequestReceiver receiver);

}  // namespace lumaro::print
