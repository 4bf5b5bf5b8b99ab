// The operating system's protected storage for the current user's credentials, as the
// credential commands need it. Implementations answer failures as texts, never with values.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/result.hpp"

namespace lumaro {

inline constexpr std::string_view session_token_entry = "lumaro.session.token";
inline constexpr std::string_view saved_accounts_entry = "lumaro.native.accounts.v1";
inline constexpr std::array<std::string_view, 2> credential_entries = {session_token_entry, saved_accounts_entry};

bool is_credential_entry(std::string_view name);

// No value: the entry does not exist. A failure is the text to answer the page with.
using CredentialLookup = Result<std::optional<std::string>>;

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual CredentialLookup get(const std::string& name) = 0;
    virtual Result<Done> set(const std::string& name, const std::string& value) = 0;
    // Removing an entry that does not exist succeeds.
    virtual Result<Done> remove(const std::string& name) = 0;
};

}  // namespace lumaro
