// Where the login-state file lives: the user's config folder (XDG), sub-folder named after
// the application identifier.
#pragma once

#include <filesystem>
#include <optional>

namespace lumaro {

inline constexpr const char* oauth_state_file_name = "oauth-state.txt";

// $XDG_CONFIG_HOME when set and not empty, else the home folder's .config; none without a home.
std::optional<std::filesystem::path> user_config_dir();

// Creates <config_dir>/<application identifier> and missing parents (readable by the user alone)
// and gives the state file's path in it; none when the folder cannot be created.
std::optional<std::filesystem::path> oauth_state_path_in(const std::filesystem::path& config_dir);

std::optional<std::filesystem::path> oauth_state_path();

}  // namespace lumaro
