// The one pending sign-in login state, kept for 900 seconds in this process's memory and in a
// state file that later processes of the same user read. The lock guards the memory slot
// only and is never held while the file is touched.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "oauth_state_text.hpp"

namespace lumaro {

inline constexpr std::uint64_t oauth_state_fresh_seconds = 900;
inline constexpr const char* invalid_oauth_state_text = "State login tidak valid.";
// A state file is a few dozen bytes; anything longer than this is not read.
inline constexpr std::size_t oauth_state_file_limit = 64 * 1024;

class OAuthStateStore {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Gives the state file's path, or none when the folder is unavailable (memory only then).
    using StatePath = std::function<std::optional<std::filesystem::path>()>;

    OAuthStateStore(Clock clock, StatePath state_path);

    // None when stored; else "State login tidak valid." or the text of a failed file write
    // (the memory slot holds the new state all the same).
    std::optional<std::string> store(std::string_view state);
    // The fresh state from memory, else from the file; never fails.
    std::optional<std::string> peek();
    void clear();

private:
    std::optional<std::uint64_t> now_seconds() const;  // none before 1970
    bool is_fresh(std::uint64_t stored_at) const;

    Clock clock_;
    StatePath state_path_;
    std::mutex mutex_;
    std::optional<OAuthLoginState> slot_;
};

// The process-wide store: system clock, file in the user's config folder.
OAuthStateStore& oauth_login_state();

std::optional<std::string> store_oauth_state(std::string_view state);
std::optional<std::string> peek_oauth_state();
void clear_oauth_state();

}  // namespace lumaro
