#include "private_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace lumaro {
namespace {

std::string failure(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// Parents are created private too; the XDG folders they stand for are meant to be the user's own.
Result<Done> create_with_parents(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string parent = path.substr(0, slash);
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0) {
            if (errno != ENOENT) return failure(parent, errno);
            if (auto made = create_with_parents(parent); failed(made)) return made;
        }
    }
    if (::mkdir(path.c_str(), private_folder_mode) != 0 && errno != EEXIST) return failure(path, errno);
    return Done{};
}

}  // namespace

Result<Done> make_private_folder(const std::string& path) {
    if (auto made = create_with_parents(path); failed(made)) return made;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return failure(path, errno);
    if (!S_ISDIR(info.st_mode)) return failure(path, ENOTDIR);
    // A folder left by an earlier version (0755), or made under a loose umask.
    if ((info.st_mode & 07777) != private_folder_mode && ::chmod(path.c_str(), private_folder_mode) != 0) {
        return failure(path, errno);
    }
    return Done{};
}

}  // namespace lumaro
