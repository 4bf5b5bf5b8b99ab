/*
 * Keeps one login state in memory and mirrors it to a file, so that another process can pick it
 * up. Storing fills the slot first and then the file; peeking answers from a fresh slot, else
 * reads the file and loads it into the slot; clearing empties both. Age is judged at each peek by
 * the injected clock.
 */
#include "oauth_state_store.hpp"

#include <utility>

#include "oauth_state_path.hpp"
#include "state_file.hpp"

namespace lumaro {

OAuthStateStore::OAuthStateStore(Clock clock, StatePath state_path)
    : clock_(std::move(clock)), state_path_(std::move(state_path)) {}

std::optional<std::uint64_t> OAuthStateStore::now_seconds() const {
    const auto since_epoch = clock_() - std::chrono::system_clock::time_point{};
    if (since_epoch < std::chrono::system_clock::duration::zero()) return std::nullopt;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
}

bool OAuthStateStore::is_fresh(std::uint64_t stored_at) const {
    const auto now = now_seconds();
    // Without a usable time no age can be worked out, and the state counts as fresh.
    if (!now) return true;
    // A stored time ahead of the clock gives age 0, where the unsigned subtraction would wrap
    // round. A state stored at 1000 is fresh up to 1900 and stale from 1901.
    const std::uint64_t age = *now > stored_at ? *now - stored_at : 0;
    return age <= oauth_state_fresh_seconds;
}

std::optional<std::string> OAuthStateStore::store(std::string_view state) {
    if (!is_valid_oauth_state(state)) return std::string(invalid_oauth_state_text);
    // A clock before 1970 stamps the state with 0, which is stale once the clock is right.
    OAuthLoginState login{std::string(state), now_seconds().value_or(0)};
    {
        std::lock_guard lock(mutex_);
        slot_ = login;
    }
    const auto path = state_path_();
    if (!path) return std::nullopt;
    return replace_file_atomically(*path, format_oauth_state_file(login));
}

std::optional<std::string> OAuthStateStore::peek() {
    {
        std::lock_guard lock(mutex_);
        // A stale slot falls through to the file, where another process may have put a newer
        // state.
        if (slot_ && is_fresh(slot_->stored_at)) return slot_->state;
    }
    const auto path = state_path_();
    if (!path) return std::nullopt;
    const auto file = read_small_regular_file(*path, oauth_state_file_limit);
    if (!file || !is_valid_utf8(file->content)) return std::nullopt;

    auto login = parse_oauth_state_file(file->content);
    if (!login || !is_fresh(login->stored_at)) {
        // A malformed or stale file is deleted, but one renamed into its place since the read has
        // another identity and stays.
        remove_file_if_same(*path, file->identity);
        return std::nullopt;
    }
    std::string state = login->state;
    {
        std::lock_guard lock(mutex_);
        slot_ = std::move(*login);
    }
    return state;
}

void OAuthStateStore::clear() {
    {
        std::lock_guard lock(mutex_);
        slot_.reset();
    }
    if (const auto path = state_path_()) remove_file_quietly(*path);
}

OAuthStateStore& oauth_login_state() {
    // Never destroyed, like the pool threads that may call it while the process exits.
    static OAuthStateStore* const store =
        new OAuthStateStore([] { return std::chrono::system_clock::now(); }, [] { return oauth_state_path(); });
    return *store;
}

std::optional<std::string> store_oauth_state(std::string_view state) { return oauth_login_state().store(state); }

std::optional<std::string> peek_oauth_state() { return oauth_login_state().peek(); }

void clear_oauth_state() { oauth_login_state().clear(); }

}  // namespace lumaro
