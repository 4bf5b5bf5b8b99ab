/*
 * Decides which URLs the opener may pass on, by wildcard patterns over the parsed parts of a URL.
 * make_opener_scope validates the deployment settings and turns them into patterns, and
 * UrlScope::allows accepts a URL that fits at least one pattern of either list. The first bad
 * setting ends the building with a text that names it.
 */
#include "url_scope.hpp"

#include <algorithm>

#include "url.hpp"
#include "wildcard.hpp"

namespace lumaro {
namespace {

// All four parts must fit the same pattern; query, fragment and credentials play no part.
bool matches(const UrlPattern& pattern, const Url& url) {
    return wildcard_match(pattern.protocol, url.scheme) && wildcard_match(pattern.hostname, url.host) &&
           wildcard_match(pattern.port, url.port) && wildcard_match(pattern.pathname, url.path);
}

Result<UrlPattern> origin_pattern(std::string_view name, const std::string& origin) {
    auto url = parse_url(origin);
    if (!url || url->host.empty() || (url->path != "/" && !url->path.empty()))
        return "build setting " + std::string(name) + " is not an origin: " + origin;
    return UrlPattern{url->scheme, url->host, url->port, "*"};
}

Result<UrlPattern> https_host_pattern(std::string_view name, const std::string& host) {
    // The pattern must read back as the same host when its wildcards are filled in.
    std::string probe = host;
    // "*.auth.*.example.tech" is tried as "x.auth.x.example.tech". A setting with a slash, an '@',
    // a port or capital letters reads back differently and is refused.
    std::replace(probe.begin(), probe.end(), '*', 'x');
    auto url = parse_url("https://" + probe + "/");
    if (host.empty() || !url || url->host != probe || !url->port.empty())
        return "build setting " + std::string(name) + " is not a host pattern: " + host;
    return UrlPattern{"https", host, "", "*"};
}

}  // namespace

bool UrlScope::allows(std::string_view text) const {
    auto url = parse_url(text);
    if (!url) return false;
    auto hit = [&](const UrlPattern& p) { return matches(p, *url); };
    return std::any_of(default_list.begin(), default_list.end(), hit) ||
           std::any_of(application_list.begin(), application_list.end(), hit);
}

Result<UrlScope> make_opener_scope(const UrlScopeSettings& settings) {
    UrlScope scope;
    // Only the protocol is given, so the other parts keep their "*" default and fit any value.
    scope.default_list = {
        UrlPattern{"mailto"}, UrlPattern{"tel"}, UrlPattern{"http"}, UrlPattern{"https"},
    };
    const std::pair<std::string_view, Result<UrlPattern>> parts[] = {
        {"webOrigin", origin_pattern("webOrigin", settings.web_origin)},
        {"webSecondOrigin", origin_pattern("webSecondOrigin", settings.web_second_origin)},
        {"googleAccountsHost", https_host_pattern("googleAccountsHost", settings.google_accounts_host)},
        {"authHostPattern", https_host_pattern("authHostPattern", settings.auth_host_pattern)},
    };
    // The settings were all parsed when the array was built; this loop reports the first failure
    // in array order.
    for (const auto& [name, part] : parts) {
        if (failed(part)) return failure_text(part);
        scope.application_list.push_back(std::get<UrlPattern>(part));
    }
    auto editor = https_host_pattern("editorDeepLinkHost", settings.editor_deep_link_host);
    // https_host_pattern accepts wildcards, so '*' is ruled out separately: this setting must be
    // one exact host.
    if (failed(editor) || settings.editor_deep_link_host.find('*') != std::string::npos)
        return "build setting editorDeepLinkHost is not a host: " + settings.editor_deep_link_host;
    // The https pattern above served only as a check of the host; the entry itself is for the
    // cursor scheme, without a port and only for paths that begin with "/mcp/install".
    scope.application_list.push_back(UrlPattern{"cursor", settings.editor_deep_link_host, "", "/mcp/install*"});
    return scope;
}

}  // namespace lumaro
