#include <gtest/gtest.h>

#include "lib/url/url.hpp"

namespace lumaro {
namespace {

struct Parsed {
    const char* text;
    const char* scheme;
    const char* host;
    const char* port;
    const char* path;
    const char* href;
};

TEST(ParseUrl, FollowsTheUrlRulesForTheComponentsThatAreChecked) {
    const Parsed cases[] = {
        {"HTTPS://Example.COM:443/a/./b/../c", "https", "example.com", "", "/a/c", "https://example.com/a/c"},
        {"http://example.com:8080", "http", "example.com", "8080", "/", "http://example.com:8080/"},
        {"https:\\\\evil.test\\@good.test/", "https", "evil.test", "", "/@good.test/", "https://evil.test/@good.test/"},
        {"https://user:pw@host.test/p?q=1#f", "https", "host.test", "", "/p", "https://user:pw@host.test/p?q=1#f"},
        {"  https://host.test/a b\t\n", "https", "host.test", "", "/a b", "https://host.test/a%20b"},
        {"https://h%41st.test/", "https", "hast.test", "", "/", "https://hast.test/"},
        {"LUMARO://oauth/callback?token=T&state=S", "lumaro", "oauth", "", "/callback",
         "lumaro://oauth/callback?token=T&state=S"},
        {"mailto:Toko@Example.com", "mailto", "", "", "Toko@Example.com", "mailto:Toko@Example.com"},
        {"cursor://Anysphere.cursor-deeplink/mcp/install", "cursor", "Anysphere.cursor-deeplink", "", "/mcp/install",
         "cursor://Anysphere.cursor-deeplink/mcp/install"},
        {"file:///tmp/x", "file", "", "", "/tmp/x", "file:///tmp/x"},
    };
    for (const auto& c : cases) {
        auto url = parse_url(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->path, c.path) << c.text;
        EXPECT_EQ(url->href(), c.href) << c.text;
    }
}

// The text a URL is written as reads back as the same URL: what the opener hands on and what
// the deep-link intake keeps mean what was checked.
TEST(ParseUrl, SerialisedUrlReadsBackTheSame) {
    struct Case {
        const char* text;
        const char* href;
    };
    const Case cases[] = {
        {"lumaro:/x/..//oauth/callback?token=T", "lumaro:/.//oauth/callback?token=T"},
        {"lumaro:/%2e%2e//oauth/callback", "lumaro:/.//oauth/callback"},
        {"lumaro:/.//oauth", "lumaro:/.//oauth"},
        {"file:/a/..//etc/passwd", "file:/.//etc/passwd"},
        {"lumaro://oauth//callback", "lumaro://oauth//callback"},
        {"lumaro:///callback", "lumaro:///callback"},
        {"https://h.test//a/../b", "https://h.test//b"},
        {"https://user:p%40ss:w@h.test/", "https://user:p%40ss%3Aw@h.test/"},
        {"https://h.test/caf\xC3\xA9?q=\xC3\xA9#\xC3\xA9", "https://h.test/caf%C3%A9?q=%C3%A9#%C3%A9"},
        {"mailto:a b@c", "mailto:a%20b@c"},
        {"lumaro://h/p#a#b", "lumaro://h/p#a#b"},
        {"https://[::1]:8080/x", "https://[::1]:8080/x"},
    };
    for (const auto& c : cases) {
        const auto first = parse_url(c.text);
        ASSERT_TRUE(first) << c.text;
        EXPECT_EQ(first->href(), c.href) << c.text;
        const auto again = parse_url(first->href());
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->href(), first->href()) << c.text;
        EXPECT_EQ(again->scheme, first->scheme) << c.text;
        EXPECT_EQ(again->has_authority, first->has_authority) << c.text;
        EXPECT_EQ(again->host, first->host) << c.text;
        EXPECT_EQ(again->port, first->port) << c.text;
    }
}

TEST(ParseUrl, RejectsTextThatIsNoUrl) {
    for (const char* text : {"", "/home/kasir/struk.txt", "kasir", "1http://x", "http://", "https://a b/",
                             "https://host:99999/", "https://host:12a/", "https://[::1/", "https://ho<st/"})
        EXPECT_FALSE(parse_url(text)) << text;
}

TEST(ParseUrl, OriginIsSchemeHostAndPort) {
    EXPECT_EQ(parse_url("lumaro-app://localhost/kasir?x=1")->origin(), "lumaro-app://localhost");
    EXPECT_EQ(parse_url("http://localhost:5173/")->origin(), "http://localhost:5173");
    EXPECT_EQ(parse_url("https://lumaro-app.localhost.evil/")->origin(), "https://lumaro-app.localhost.evil");
}

}  // namespace
}  // namespace lumaro
