// The pending sign-in login state and the text form of its state file: the stored-at time in
// decimal, one blank, the state, no line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumaro {

inline constexpr std::size_t oauth_state_min_length = 20;
inline constexpr std::size_t oauth_state_max_length = 64;

struct OAuthLoginState {
    std::string state;
    std::uint64_t stored_at = 0;  // Unix seconds
    bool operator==(const OAuthLoginState&) const = default;
};

// 20 to 64 bytes, each an ASCII letter, digit or '-'.
bool is_valid_oauth_state(std::string_view state);

std::string format_oauth_state_file(const OAuthLoginState& login);

// Reads already-decoded file text: trimmed of white space at both ends, split at the first
// blank into a time (digits, at most one leading '+', fitting 64 bits) and a valid state.
std::optional<OAuthLoginState> parse_oauth_state_file(std::string_view text);

bool is_valid_utf8(std::string_view bytes);

}  // namespace lumaro
