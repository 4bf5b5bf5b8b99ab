/*
 * Works out the login-state file's path from the environment and creates its folder on the way,
 * but not the file. A missing home or a folder that cannot be made is passed up as none, so a path
 * that is returned lies in a directory that existed at that moment.
 */
#include "oauth_state_path.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/app_config.hpp"

namespace lumaro {

namespace {

std::optional<std::filesystem::path> home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::filesystem::path(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null. The entry's
    // strings lie in buffer, so the path is copied out before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

// mkdir -p with mode 0700 for every folder it creates; folders already there keep their mode.
bool create_private_dirs(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        // Parents come first, and one that exists, "/" included, gives EEXIST and is passed over.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    // EEXIST also comes for a plain file, so this confirms that the end of the path is a
    // directory.
    return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<std::filesystem::path> user_config_dir() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        return std::filesystem::path(config);
    }
    if (auto home = home_dir()) return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> oauth_state_path_in(const std::filesystem::path& config_dir) {
    const std::filesystem::path folder = config_dir / config::identifier;
    if (!create_private_dirs(folder)) return std::nullopt;
    return folder / oauth_state_file_name;
}

std::optional<std::filesystem::path> oauth_state_path() {
    auto config_dir = user_config_dir();
    if (!config_dir) return std::nullopt;
    return oauth_state_path_in(*config_dir);
}

}  // namespace lumaro
