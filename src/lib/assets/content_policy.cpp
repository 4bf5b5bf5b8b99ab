/*
 * Finds a document's inline scripts and composes the policy text that admits them. inline_scripts
 * returns the script texts whose digests content_policy expects; the latter adds the origins of
 * the services named in the build settings. A service with no usable address adds nothing to the
 * policy.
 */
#include "content_policy.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "build_settings.hpp"
#include "lib/url/url.hpp"

namespace lumaro {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// None for a null, empty or unparsable address. Paths are dropped, since the policy names whole
// origins.
std::optional<std::string> origin_of(const char* address) {
    if (!address || !*address) return std::nullopt;
    auto url = parse_url(address);
    if (!url) return std::nullopt;
    return url->origin();
}

// The web-font service's style sheets load their files from a second origin.
constexpr std::string_view google_font_sheets = "fonts.googleapis.com";
constexpr std::string_view google_font_files = "https://fonts.gstatic.com";

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
    // Tags are searched in a lowered copy, which keeps every byte's position, while the script is
    // cut from the original: the browser hashes the exact text, so a change of case would block
    // the script.
    const std::string text = lower(html);
    std::vector<std::string> scripts;
    std::size_t at = 0;
    while ((at = text.find("<script", at)) != std::string::npos) {
        const std::size_t tag_end = text.find('>', at);
        if (tag_end == std::string::npos) break;
        const std::size_t close = text.find("</script", tag_end);
        if (close == std::string::npos) break;
        const std::string_view tag = std::string_view(text).substr(at, tag_end - at);
        // The leading space keeps an attribute such as data-src= from passing for src=.
        if (tag.find(" src=") == std::string_view::npos) {
            scripts.emplace_back(html.substr(tag_end + 1, close - tag_end - 1));
        }
        // Resumes at the closing tag, whose "</script" does not match "<script", so markup quoted
        // inside a script body is skipped.
        at = close;
    }
    return scripts;
}

std::string content_policy(const std::vector<std::string>& script_digests) {
    const auto api = origin_of(build_settings::api_base);
    const auto auth = origin_of(build_settings::auth_base);
    std::string services;
    for (const auto& origin : {api, auth}) {
        if (origin) services += " " + *origin;
    }
    std::string fonts;
    if (auto origin = origin_of(build_settings::fonts_base)) {
        fonts = " " + *origin;
        // Both origins then go into style-src and font-src alike, because the same text is
        // appended to each.
        if (origin->ends_with(google_font_sheets)) fonts += " " + std::string(google_font_files);
    }
    std::string scripts = "'self'";
    for (const std::string& digest : script_digests) scripts += " 'sha256-" + digest + "'";
    // The API origin is named for images besides https:, which alone would not cover an API
    // reached over http.
    return "default-src 'self'; script-src " + scripts +
           // Components and the receipt preview set styles inline; a style cannot run script.
           "; style-src 'self' 'unsafe-inline'" + fonts + "; font-src 'self' data:" + fonts +
           // Product photos and store logos are addresses the shop entered, or pictures picked here.
           "; img-src 'self' data: blob: https:" + (api ? " " + *api : std::string()) + "; connect-src 'self'" +
           services + "; frame-ancestors 'none'; base-uri 'self'; object-src 'none'";
}

}  // namespace lumaro
