/*
 * Parses URL text into a Url and writes it back in one normal form. parse_url cuts the text in a
 * fixed order: scheme, fragment, query, authority, and what is left is the path. Hosts go through
 * parse_host and hierarchical paths through normalise_path, while href and origin build text from
 * the finished fields. Which rules apply depends largely on whether the scheme is in
 * special_schemes, since those schemes also take a backslash as a slash and must have a host,
 * except for file.
 */
#include "url.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace lumaro {
namespace {

struct SpecialScheme {
    std::string_view name;
    std::string_view default_port;
};

constexpr std::array special_schemes{
    SpecialScheme{"ftp", "21"},    SpecialScheme{"file", ""}, SpecialScheme{"http", "80"},
    SpecialScheme{"https", "443"}, SpecialScheme{"ws", "80"}, SpecialScheme{"wss", "443"},
};

// Empty for file and for a scheme outside the table, so no written port is dropped for those.
std::string_view default_port(std::string_view scheme) {
    for (const auto& s : special_schemes)
        if (s.name == scheme) return s.default_port;
    return {};
}

// ASCII only and independent of the locale, which std::isalpha does not promise.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes one pass only, and leaves a '%' without two hex digits after it as it stands: "a%41"
// becomes "aA", "a%4" stays "a%4".
std::string percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Code points a host may never hold (the URL standard's forbidden host code points).
bool forbidden_in_host(unsigned char c, bool opaque) {
    if (c <= 0x20 || c == 0x7f) return true;
    switch (c) {
        case '#':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '@':
        case '[':
        case '\\':
        case ']':
        case '^':
        case '|': return true;
        // In a special scheme's host the escapes are decoded before this check, so a '%' still
        // there is not part of a valid one. Opaque hosts keep their escapes undecoded.
        case '%': return !opaque;
        default: return false;
    }
}

// Gives the host in the form used for comparison, or nothing if it holds a forbidden character. An
// empty text passes as an empty host; parse_url decides whether the scheme may have one.
std::optional<std::string> parse_host(std::string_view text, bool special) {
    if (!text.empty() && text.front() == '[') {
        // Brackets hold an IPv6 address. The size check turns away "[]", and a lone "[" fails
        // because it does not end in ']'.
        if (text.back() != ']' || text.size() < 3) return std::nullopt;
        std::string host;
        for (char c : text.substr(1, text.size() - 2)) {
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return std::nullopt;
            host += lower(c);
        }
        return "[" + host + "]";
    }
    if (!special) {
        for (unsigned char c : text)
            if (forbidden_in_host(c, true)) return std::nullopt;
        return std::string(text);
    }
    // Decoding comes before the check, so an escaped delimiter is caught as well: "ex%41mple.com"
    // becomes "example.com", but "a%2Fb" is refused for its '/'.
    std::string host = percent_decode(text);
    for (char& c : host) {
        if (forbidden_in_host(static_cast<unsigned char>(c), false)) return std::nullopt;
        c = lower(c);
    }
    return host;
}

bool is_single_dot(std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; }

// A dot may be written as "%2e" in either case, and counts the same as a plain one.
bool is_double_dot(std::string_view s) {
    std::string l;
    for (char c : s) l += lower(c);
    return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// Resolves dot segments with a stack of segments: "/a/b/../c" pushes a and b, pops b, pushes c and
// gives "/a/c". A ".." with nothing left to pop is ignored, so the path cannot climb above its
// root.
std::string normalise_path(std::string_view text, bool special) {
    std::vector<std::string> segments;
    std::string current;
    bool trailing = false;
    auto flush = [&](bool at_end) {
        if (is_double_dot(current)) {
            if (!segments.empty()) segments.pop_back();
            trailing = true;
        } else if (is_single_dot(current)) {
            trailing = true;
        } else {
            segments.push_back(current);
            trailing = false;
        }
        // A path that ends in a dot segment names a folder and keeps its closing slash: "/a/b/.."
        // gives "/a/", not "/a".
        if (at_end && trailing) segments.emplace_back();
        current.clear();
    };
    // The leading slash is skipped because each segment is written with its own; otherwise an
    // empty first segment would appear.
    std::size_t start = (!text.empty() && (text[0] == '/' || (special && text[0] == '\\'))) ? 1 : 0;
    if (start == 0 && text.empty()) return special ? "/" : "";
    for (std::size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' || (special && c == '\\')) {
            flush(false);
        } else {
            current += c;
        }
    }
    flush(true);
    std::string out;
    for (const auto& s : segments) out += "/" + s;
    return out.empty() ? "/" : out;
}

// Bytes a serialised URL carries escaped: controls, space, non-ASCII and the few that would
// change how the text is read back.
void append_encoded(std::string& out, std::string_view text, std::string_view extra) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Unsigned, so that non-ASCII bytes compare above 0x7f and the shift below gives a valid
    // index. A '%' is passed through, which keeps "%20" from becoming "%2520".
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '`' ||
            extra.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

bool is_special_scheme(std::string_view scheme) {
    return std::any_of(special_schemes.begin(), special_schemes.end(),
                       [&](const SpecialScheme& s) { return s.name == scheme; });
}

// Returns nothing when the text has no scheme, or has a bad host or port. There is no base
// address, so relative references fail.
std::optional<Url> parse_url(std::string_view input) {
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) input.remove_prefix(1);
    while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) input.remove_suffix(1);
    std::string text;
    // Tabs and line breaks are dropped wherever they stand, even inside the scheme or host, so the
    // checks below see the joined text.
    for (char c : input)
        if (c != '\t' && c != '\n' && c != '\r') text += c;

    Url url;
    std::size_t i = 0;
    if (text.empty() || !is_alpha(text[0])) return std::nullopt;
    while (i < text.size() &&
           (is_alpha(text[i]) || is_digit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        url.scheme += lower(text[i++]);
    if (i >= text.size() || text[i] != ':') return std::nullopt;
    std::string_view rest = std::string_view(text).substr(i + 1);

    const bool special = is_special_scheme(url.scheme);
    auto is_slash = [&](char c) { return c == '/' || (special && c == '\\'); };

    // Fragment and query split off first; neither can hold the other's delimiter before it.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        // The fragment goes first because a '?' after '#' belongs to it: "x#a?b" has the fragment
        // "a?b" and no query.
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        url.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }

    bool authority = false;
    if (special && url.scheme != "file") {
        while (!rest.empty() && is_slash(rest.front())) rest.remove_prefix(1);
        authority = true;
    } else if (rest.size() >= 2 && is_slash(rest[0]) && is_slash(rest[1])) {
        rest.remove_prefix(2);
        authority = true;
    }

    if (authority) {
        url.has_authority = true;
        std::size_t end = 0;
        while (end < rest.size() && !is_slash(rest[end])) ++end;
        std::string_view auth = rest.substr(0, end);
        rest = rest.substr(end);
        if (auto at = auth.rfind('@'); at != std::string_view::npos) {
            std::string_view userinfo = auth.substr(0, at);
            auth = auth.substr(at + 1);
            auto colon = userinfo.find(':');
            url.username = std::string(userinfo.substr(0, colon));
            if (colon != std::string_view::npos) url.password = std::string(userinfo.substr(colon + 1));
        }
        std::string_view host_text = auth;
        std::size_t colon = auth.rfind(':');
        // A ']' after the last colon means the colon lies inside an IPv6 address: "[::1]" has no
        // port, "[::1]:8080" has 8080.
        if (colon != std::string_view::npos && auth.find(']', colon) == std::string_view::npos) {
            host_text = auth.substr(0, colon);
            std::string_view port = auth.substr(colon + 1);
            if (!std::all_of(port.begin(), port.end(), is_digit)) return std::nullopt;
            while (port.size() > 1 && port.front() == '0') port.remove_prefix(1);
            // Leading zeros are gone by now, and the length test comes first so that std::stoul
            // never gets a number too large for it.
            if (port.size() > 5 || (!port.empty() && std::stoul(std::string(port)) > 65535)) return std::nullopt;
            url.port = std::string(port);
            if (url.port == default_port(url.scheme)) url.port.clear();
        }
        auto host = parse_host(host_text, special);
        if (!host) return std::nullopt;
        if (special && url.scheme != "file" && host->empty()) return std::nullopt;
        if (url.scheme == "file" && *host == "localhost") host->clear();
        url.host = *host;
        url.path = normalise_path(rest, special);
    } else if (special || (!rest.empty() && rest.front() == '/')) {
        url.path = normalise_path(rest, special);
    } else {
        url.opaque_path = true;
        url.path = std::string(rest);
    }
    return url;
}

// Writes the normal form, in which delimiters inside the credentials are escaped: user name "a@b"
// comes out as "a%40b", so reading the text again finds the same host.
std::string Url::href() const {
    std::string out = scheme + ":";
    if (has_authority) {
        out += "//";
        if (!username.empty() || !password.empty()) {
            append_encoded(out, username, "/:;=@[\\]^|?#");
            if (!password.empty()) {
                out += ':';
                append_encoded(out, password, "/:;=@[\\]^|?#");
            }
            out += '@';
        }
        out += host;
        if (!port.empty()) out += ":" + port;
    } else if (!opaque_path && path.starts_with("//")) {
        // Without a host, a path that begins with an empty segment would read back as a host
        // ("lumaro:/x/..//oauth/callback" is not a link to host "oauth").
        out += "/.";
    }
    append_encoded(out, path, opaque_path ? "" : "?#");
    if (query) {
        out += '?';
        append_encoded(out, *query, "#");
    }
    if (fragment) {
        out += '#';
        append_encoded(out, *fragment, "");
    }
    return out;
}

std::string Url::origin() const {
    std::string out = scheme + "://" + host;
    if (!port.empty()) out += ":" + port;
    return out;
}

}  // namespace lumaro
