/*
 * Maps each credential operation to one blocking libsecret call, with the entry name as the lookup
 * attribute under a shared schema. Each call reports through a GError, which failure_from turns
 * into the message the caller gets; a missing entry is not a failure.
 */
#include "secret_store.hpp"

#include <libsecret/secret.h>

#include <string>

#include "common/app_config.hpp"

namespace lumaro::shell {
namespace {

// Entries are told apart by the schema name (stored as `xdg:schema`) and the entry name.
const SecretSchema* credential_schema() {
    // Static because the schema below keeps the pointer from c_str(): the string has to live as
    // long as the schema does, and has to be built first.
    static const std::string name = std::string(config::identifier) + ".Credential";
    static const SecretSchema schema = {
        name.c_str(),
        SECRET_SCHEMA_NONE,
        {
            {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Takes ownership of `error` and frees it, so the message is copied out first. Null is accepted
// and gives "unknown error" in place of the `{}`.
std::string failure_from(GError* error) {
    std::string reason = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    std::string text(secret_service_unavailable);
    text.replace(text.find("{}"), 2, reason);
    return text;
}

}  // namespace

CredentialLookup SecretServiceStore::get(const std::string& name) {
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(credential_schema(), nullptr, &error, "entry", name.c_str(), nullptr);
    if (error != nullptr) return failure_from(error);
    // Null without an error means that no such entry exists: a successful lookup with an empty
    // result.
    if (value == nullptr) return std::optional<std::string>{};
    std::optional<std::string> found{std::string(value)};
    // The value is libsecret's to free, with its own function, which also wipes the memory; the
    // copy in `found` is separate.
    secret_password_free(value);
    return found;
}

Result<Done> SecretServiceStore::set(const std::string& name, const std::string& value) {
    // Storing under a name already in use replaces that entry, because its attributes match.
    GError* error = nullptr;
    std::string label = "lumaro: " + name;
    gboolean stored = secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 value.c_str(), nullptr, &error, "entry", name.c_str(), nullptr);
    if (error != nullptr || !stored) return failure_from(error);
    return Done{};
}

Result<Done> SecretServiceStore::remove(const std::string& name) {
    GError* error = nullptr;
    // The returned flag is ignored: it is false when nothing matched, and removing an absent entry
    // counts as done.
    secret_password_clear_sync(credential_schema(), nullptr, &error, "entry", name.c_str(), nullptr);
    if (error != nullptr) return failure_from(error);
    return Done{};
}

std::shared_ptr<CredentialStore> make_secret_service_store() { return std::make_shared<SecretServiceStore>(); }

}  // namespace lumaro::shell
