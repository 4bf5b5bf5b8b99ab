// The nine application commands of the page, found by their exact names.
#pragma once

#include "blocking_pool.hpp"
#include "command_call.hpp"
#include "lib/login_state/oauth_state_store.hpp"
#include "printing/print_client.hpp"

namespace lumaro {

// What the command bodies reach: the printer worker, the login-state store, the pool that
// runs print_thermal off the calling thread. Each must outlive the calls it serves.
struct AppCommandContext {
    print::WorkerRoute printing;
    OAuthStateStore& login_state;
    BlockingPool& pool;
};

// Handled::no for a name that is not one of the nine (the shell answers "not found").
Handled dispatch_app_command(CommandCall& call);
Handled dispatch_app_command(CommandCall& call, const AppCommandContext& context);

}  // namespace lumaro
