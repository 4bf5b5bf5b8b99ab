/*
 * Reduces the page's suggested name to one path component and then tries numbered variants of it
 * in the folder, where free_download_path joins the name as given and so relies on one that is
 * already cleaned.
 */
#include "download_name.hpp"

namespace lumaro {
namespace {

constexpr std::string_view fallback_name = "unduhan";
constexpr int max_numbered_tries = 1000;

}  // namespace

std::string download_file_name(std::string_view suggested) {
    // Both kinds of slash count, so "../a\b.txt" gives "b.txt".
    if (auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos)
        suggested = suggested.substr(slash + 1);
    std::string name;
    // The cast keeps UTF-8 bytes from 0x80 up, which are negative where char is signed.
    for (char c : suggested)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) name += c;
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
    return name.empty() ? std::string(fallback_name) : name;
}

std::string free_download_path(const std::string& folder, const std::string& name,
                               const std::function<bool(const std::string&)>& exists) {
    std::string path = folder + "/" + name;
    if (!exists(path)) return path;
    // The last dot splits the name, so "a.tar.gz" becomes "a.tar (2).gz".
    auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    for (int n = 2; n < max_numbered_tries; ++n) {
        path = folder + "/" + stem + " (" + std::to_string(n) + ")" + extension;
        if (!exists(path)) return path;
    }
    return path;
}

}  // namespace lumaro
