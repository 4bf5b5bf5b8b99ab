// The facility commands `credentials.get`, `credentials.set` and `credentials.delete` of the
// page's script interface. The shell checks the page's origin before a call gets here.
#pragma once

#include <chrono>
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
inline constexpr std::string_view credential_read_unanswered =
    "Penyimpanan kredensial sistem tidak menjawab dalam {} detik.";

// How long the page waits for a read, counted from its call: the page's start waits on its reads, and a
// lookup that meets a locked collection or a stuck daemon (or waits behind such a call) may never end.
// Writes have no limit: one may be waiting for the user to answer the keyring's prompt.
inline constexpr std::chrono::seconds credential_read_limit{20};

bool is_credential_command(std::string_view command);

// Runs a task away from the window's thread; tasks must run one at a time, in order.
using CredentialTaskRunner = std::function<void(std::function<void()>)>;

// Calls the task once, `delay` from now, on any thread.
using CredentialDeadline = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

struct CredentialService {
    std::shared_ptr<CredentialStore> store;
    CredentialTaskRunner run;
    CredentialDeadline after;  // empty: reads wait for the store however long it takes
};

// Handled::no for any other command. For a credential command the call's responder is
// answered exactly once: resolve with the value (text or null) or null, reject with a text. A read
// still unanswered at its limit is rejected then; the store's late answer is dropped, and a read
// that had not started by then does not reach the store.
Handled dispatch_credential_command(CommandCall& call, const CredentialService& service);

}  // namespace lumaro
