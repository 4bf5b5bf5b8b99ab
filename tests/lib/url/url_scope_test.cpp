#include <gtest/gtest.h>

#include "lib/startup/app_context.hpp"
#include "lib/url/url_scope.hpp"

namespace lumaro {
namespace {

// Production-shaped deployment values, so the application's list is exercised with wildcards.
const UrlScopeSettings deployed{
    "https://lumaro.example", "https://lumaro-edge.workers.example", "accounts.google.com",
    "*.neonauth.*.aws.neon.tech", "anysphere.cursor-deeplink",
};

UrlScope application_list_only(const UrlScopeSettings& settings) {
    auto scope = std::get<UrlScope>(make_opener_scope(settings));
    scope.default_list.clear();
    return scope;
}

struct Case {
    const char* url;
    bool allowed;
};

TEST(UrlScope, FullScopeAllowsWebMailPhoneAndEditorLinksOnly) {
    const Case cases[] = {
        {"https://lumaro.example/auth/desktop-sign-in?state=abc", true},
        {"http://localhost:4321/", true},
        {"mailto:toko@example.com", true},
        {"tel:+628123456789", true},
        {"HTTPS://Example.COM/path", true},
        {"cursor://anysphere.cursor-deeplink/mcp/install?name=lumaro&config=e30", true},
        {"file:///etc/passwd", false},
        {"ftp://files.example/receipt.pdf", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"lumaro://oauth/callback?token=t", false},
        {"cursor://anysphere.cursor-deeplink/settings", false},
        {"not a url", false},
        {"", false},
    };
    auto scope = std::get<UrlScope>(make_opener_scope(deployed));
    for (const auto& c : cases) EXPECT_EQ(scope.allows(c.url), c.allowed) << c.url;
}

TEST(UrlScope, ApplicationListMatchesPerComponentSoLookAlikesAreRefused) {
    const Case cases[] = {
        {"https://lumaro.example/", true},
        {"https://lumaro.example/any/path?q=1#f", true},
        {"https://lumaro-edge.workers.example/x", true},
        {"https://accounts.google.com/o/oauth2/auth", true},
        {"https://ACCOUNTS.google.com/", true},
        {"https://ep-1.neonauth.us-east-2.aws.neon.tech/neondb/auth", true},
        {"cursor://anysphere.cursor-deeplink/mcp/install", true},
        // a host that only contains or ends like an allowed one
        {"https://lumaro.example.evil.test/", false},
        {"https://evillumaro.example/", false},
        {"https://accounts.google.com.evil.test/", false},
        {"https://ep-1.neonauth.us-east-2.aws.neon.tech.evil.test/", false},
        // the allowed host written into credentials, path, query or fragment
        {"https://accounts.google.com@evil.test/", false},
        {"https://evil.test/accounts.google.com", false},
        {"https://evil.test/?accounts.google.com", false},
        {"https://evil.test/#.neonauth.x.aws.neon.tech", false},
        {"https://evil.test/a.neonauth.b.aws.neon.tech/", false},
        {"https://evil.test\\@accounts.google.com/", false},
        // right host, wrong scheme or port
        {"http://accounts.google.com/", false},
        {"https://accounts.google.com:8443/", false},
        {"cursor://anysphere.cursor-deeplink.evil/mcp/install", false},
        {"cursor://evil/mcp/install?host=anysphere.cursor-deeplink", false},
        {"cursor://anysphere.cursor-deeplink/x/mcp/install", false},
        {"cursor://anysphere.cursor-deeplink/mcp/../settings/mcp/install", false},
    };
    auto scope = application_list_only(deployed);
    for (const auto& c : cases) EXPECT_EQ(scope.allows(c.url), c.allowed) << c.url;
}

TEST(UrlScope, SettingsThatDoNotMakePatternsFailAssembly) {
    auto broken = [](auto change) {
        UrlScopeSettings s = deployed;
        change(s);
        return failed(make_opener_scope(s));
    };
    EXPECT_FALSE(broken([](UrlScopeSettings&) {}));
    EXPECT_TRUE(broken([](UrlScopeSettings& s) { s.web_origin = "not an origin"; }));
    EXPECT_TRUE(broken([](UrlScopeSettings& s) { s.web_second_origin = "https://edge.example/with/path"; }));
    EXPECT_TRUE(broken([](UrlScopeSettings& s) { s.auth_host_pattern = "evil.test/x"; }));
    EXPECT_TRUE(broken([](UrlScopeSettings& s) { s.google_accounts_host = ""; }));
    EXPECT_TRUE(broken([](UrlScopeSettings& s) { s.editor_deep_link_host = "*.cursor-deeplink"; }));
}

TEST(UrlScope, CompiledBuildSettingsAssemble) {
    EXPECT_FALSE(failed(make_opener_scope(compiled_scope_settings())));
}

}  // namespace
}  // namespace lumaro
