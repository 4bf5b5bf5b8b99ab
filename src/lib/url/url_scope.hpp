// Which addresses the URL opener may hand to the system. A pattern is matched component by
// component against the parsed URL, never against the URL's text, so a host written into a
// path, a query or the credentials cannot pass for an allowed host.
#pragma once

#include <string>
#include <vector>

#include "common/result.hpp"

namespace lumaro {

struct UrlPattern {
    std::string protocol;       // "https"
    std::string hostname = "*"; // "*.example.com"
    std::string port = "*";     // "" matches only the scheme's default port
    std::string pathname = "*"; // "/mcp/install*"
};

struct UrlScope {
    std::vector<UrlPattern> default_list;
    std::vector<UrlPattern> application_list;

    bool allows(std::string_view url) const;
};

// The deployment values the application's list is made from.
struct UrlScopeSettings {
    std::string web_origin;          // "https://shop.example"
    std::string web_second_origin;   // "https://edge.example"
    std::string google_accounts_host;
    std::string auth_host_pattern;   // "*.auth.*.example.tech"
    std::string editor_deep_link_host;
};

inline constexpr std::string_view not_allowed_to_open_url = "Not allowed to open url {}";

// Fails when a setting does not make a well-formed pattern.
Result<UrlScope> make_opener_scope(const UrlScopeSettings& settings);

}  // namespace lumaro
