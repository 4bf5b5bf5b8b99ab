// Credentials kept by the Secret Service (libsecret) in the user's default collection, which
// the keyring keeps locked to the signed-in user. Calls block; run them off the window's thread.
#pragma once

#include <memory>

#include "lib/credentials/credential_store.hpp"

namespace lumaro::shell {

inline constexpr std::string_view secret_service_unavailable = "Penyimpanan kredensial sistem tidak tersedia: {}";

class SecretServiceStore final : public CredentialStore {
public:
    CredentialLookup get(const std::string& name) override;
    Result<Done> set(const std::string& name, const std::string& value) override;
    Result<Done> remove(const std::string& name) override;
};

std::shared_ptr<CredentialStore> make_secret_service_store();

}  // namespace lumaro::shell
