/*
 * Reads, replaces and deletes small files through POSIX calls. Reading reports any failure as
 * none, while writing gives the system's error text. A read also returns the identity of the
 * opened file, which remove_file_if_same later compares with whatever is at the path.
 */
#include "state_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lumaro {

std::string os_error_text(int error_number) {
    char buffer[256];
    // The returned pointer is used because this form may point to a constant string and leave
    // buffer unfilled.
    const char* text = strerror_r(error_number, buffer, sizeof buffer);  // GNU form
    return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

std::optional<SmallFile> read_small_regular_file(const std::filesystem::path& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // The checks look at the open descriptor, not the path, so they describe the very file that is
    // read below even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        return std::nullopt;
    }
    SmallFile file{std::string(), FileIdentity{info.st_dev, info.st_ino}};
    // One byte past the limit tells a file that grew since fstat.
    file.content.resize(limit + 1);
    std::size_t filled = 0;
    // A read may give fewer bytes than asked, so this goes on to the end of the file or a full
    // buffer. With a limit of 10 the buffer holds 11 bytes, and filling it means the file is too
    // large.
    while (filled < file.content.size()) {
        const ssize_t count = ::read(fd, file.content.data() + filled, file.content.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (filled > limit) return std::nullopt;
    file.content.resize(filled);
    return file;
}

namespace {
std::optional<std::string> write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t count = ::write(fd, content.data(), content.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return os_error_text(errno);
        }
        // A write may take only part of the content; the rest goes in the next round.
        content.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> replace_file_atomically(const std::filesystem::path& path, std::string_view content) {
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // "/c/a.txt" the template is "/c/.a.txt.XXXXXX".
    std::string name_template = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkostemp writes the final name into its argument, so it needs a writable buffer ending in a
    // null byte.
    std::vector<char> temp_name(name_template.begin(), name_template.end());
    temp_name.push_back('\0');
    const int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return os_error_text(errno);

    std::optional<std::string> error = write_all(fd, content);
    // The descriptor is closed after a failed write too, and the earlier error is kept as the one
    // to report.
    if (::close(fd) != 0 && !error) error = os_error_text(errno);
    if (!error && ::rename(temp_name.data(), path.c_str()) != 0) error = os_error_text(errno);
    // A failure removes the temporary file and leaves the old file at path as it was.
    if (error) ::unlink(temp_name.data());
    return error;
}

void remove_file_quietly(const std::filesystem::path& path) { ::unlink(path.c_str()); }

void remove_file_if_same(const std::filesystem::path& path, const FileIdentity& identity) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || FileIdentity{info.st_dev, info.st_ino} != identity) return;
    ::unlink(path.c_str());
}

}  // namespace lumaro
