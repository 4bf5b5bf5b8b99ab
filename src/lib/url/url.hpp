// A URL parser following the WHATWG URL rules for what this shell needs to decide on:
// scheme, credentials, host, port, path, query and fragment, with dot segments resolved and
// the special schemes' host lower-cased. International host names are kept as written
// (no IDNA mapping), so they can only match patterns written the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumaro {

struct Url {
    std::string scheme;    // lower case, without ':'
    bool has_authority = false;
    std::string username;
    std::string password;
    std::string host;      // lower case for special schemes; empty when there is none
    std::string port;      // digits; empty for none or the scheme's default port
    std::string path;      // "/a/b" for hierarchical URLs, the opaque text otherwise
    bool opaque_path = false;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    std::string href() const;
    std::string origin() const;  // scheme "://" host [":" port]
};

std::optional<Url> parse_url(std::string_view text);

bool is_special_scheme(std::string_view scheme);

}  // namespace lumaro
