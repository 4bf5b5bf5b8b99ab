// Small whole-file operations with failures as values.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumaro {

// The system's description of errno, with its number: "Permission denied (os error 13)".
std::string os_error_text(int error_number);

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes a temporary file (mode 0600) beside path and renames it over path, so a reader sees
// the old or the new content, never a part. None on success, else the error text.
std::optional<std::string> replace_file_atomically(const std::filesystem::path& path, std::string_view content);

// Deletes the file, ignoring every failure.
void remove_file_quietly(const std::filesystem::path& path);

}  // namespace lumaro
