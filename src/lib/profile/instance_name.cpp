#include "instance_name.hpp"

#include <cstdint>
#include <cstdio>

namespace lumaro {
namespace {

// FNV-1a: the name only has to tell profiles apart on one user's bus, not resist anyone.
std::uint64_t digest(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// "/a/b/" and "/a/b" are one folder.
std::string_view without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::string instance_name(std::string_view identifier, std::string_view data_folder) {
    char element[32];
    std::snprintf(element, sizeof(element), "profile_%016llx",
                  static_cast<unsigned long long>(digest(without_trailing_slashes(data_folder))));
    return std::string(identifier) + "." + element;
}

}  // namespace lumaro
