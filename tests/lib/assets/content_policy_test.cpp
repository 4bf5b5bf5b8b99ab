/*
 * Checks how inline scripts are picked out of a page and how their digests end up in the content
 * policy. The extractor returns script bodies as text, and the policy builder takes digests that
 * are already encoded, so the two are tested separately. The policy is compared as text, which
 * makes the order of its first directives part of the expectation.
 */
#include "lib/assets/content_policy.hpp"

#include <gtest/gtest.h>

#include "build_settings.hpp"

namespace lumaro {
namespace {

TEST(InlineScripts, OnlyScriptsWithoutASource) {
    // Covers an upper-case tag, a quoted and an unquoted src, and an empty body.
    const std::string html =
        "<html><head><SCRIPT>first()</SCRIPT><script type=\"module\" src=\"/assets/app.js\"></script>"
        "<script type=\"module\">\n  second();\n</script><script src=/a.js></script></head>"
        "<body><script></script></body></html>";
    // Bodies come back byte for byte, line breaks included, since a digest over trimmed text would
    // not match the script.
    EXPECT_EQ(inline_scripts(html), (std::vector<std::string>{"first()", "\n  second();\n", ""}));
    EXPECT_TRUE(inline_scripts("<p>no scripts</p>").empty());
    EXPECT_TRUE(inline_scripts("<script>never closed").empty());
}

TEST(ContentPolicy, OwnScriptsByDigestAndTheServicesTheAppUses) {
    const std::string policy = content_policy({"AAAA", "BBBB"});
    EXPECT_TRUE(policy.starts_with("default-src 'self'; script-src 'self' 'sha256-AAAA' 'sha256-BBBB';")) << policy;
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_NE(policy.find("object-src 'none'"), std::string::npos);
    // Never a way to run a script given as text.
    EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
    EXPECT_EQ(policy.find("script-src 'self' 'unsafe-inline'"), std::string::npos);
    // Without a connect-src directive find gives npos and substr throws, which fails the test too.
    const std::string connect = policy.substr(policy.find("connect-src"));
    EXPECT_NE(connect.find("http://localhost:4322"), std::string::npos) << build_settings::api_base;
    EXPECT_NE(connect.find("https://localhost:4323"), std::string::npos) << build_settings::auth_base;
}

}  // namespace
}  // namespace lumaro
