// Small whole-file operations with failures as values.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumaro {

// The system's description of errno, with its number: "Permission denied (os error 13)".
std::string os_error_text(int error_number);

// Which file was read: a later delete must find the same one at the path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct SmallFile {
    std::string content;
    FileIdentity identity;
};

// The bytes of a regular file of at most `limit` bytes. Never blocks and never reads more than
// the limit: a FIFO, a device (also behind a symbolic link), a folder, a larger file or one that
// cannot be read gives none.
std::optional<SmallFile> read_small_regular_file(const std::filesystem::path& path, std::size_t limit);

// Writes a temporary file (mode 0600) beside path and renames it over path, so a reader sees
// the old or the new content, never a part. None on success, else the error text.
std::optional<std::string> replace_file_atomically(const std::filesystem::path& path, std::string_view content);

// Deletes the file, ignoring every failure.
void remove_file_quietly(const std::filesystem::path& path);

// Deletes the file only while the path still names the file that was read (not a symbolic link
// to it, nor a file put there since); ignores every failure.
void remove_file_if_same(const std::filesystem::path& path, const FileIdentity& identity);

}  // namespace lumaro
