// The facility commands `credentials.get`, `credentials.set` and `credentials.delete` of the
// page's script interface. The shell checks the page's origin before a call gets here.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "credential_store.hpp"
#include "lib/commands/command_call.hpp"

namespace lumaro {

inline constexpr std::string_view credentials_get_command = "credentials.get";
inline constexpr std::string_view credentials_set_command = "credentials.set";
inline constexpr std::string_view credentials_delete_command = "credentials.delete";

inline constexpr std::string_view credential_arguments_invalid = "Argumen perintah {} tidak valid.";
inline constexpr std::string_view credential_entry_unknown = "Entri kredensial {} tidak dikenal.";

bool is_credential_command(std::string_view command);

// Runs a task away from the window's thread; tasks must run one at a time, in order.
using CredentialTaskRunner = std::function<void(std::function<void()>)>;

struct CredentialService {
    std::shared_ptr<CredentialStore> store;
    CredentialTaskRunner run;
};

// Handled::no for any other command. For a credential command the call's responder is
// answered exactly once: resolve with the value (text or null) or null, reject with a text.
Handled dispatch_credential_command(CommandCall& call, const CredentialService& service);

}  // namespace lumaro
