/*
 * Pins which request origins and host values the printing agent accepts. Origins go through one
 * table, where each row pairs a value with the verdict expected from is_allowed_origin, and a
 * failing row prints its origin. Hosts go through direct calls to is_allowed_host, which also
 * takes the port to compare with. The two rules differ on letter case: LOCALHOST is refused in an
 * origin, while LocalHost passes as a host.
 */
#include "printing/agent/origin_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "build_settings.hpp"

namespace lumaro::print {
namespace {

struct OriginCase {
    // No value means the request named no origin, which is allowed; an empty string is an origin
    // that matches nothing, and is refused.
    std::optional<std::string> origin;
    bool allowed;
};

class OriginTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(OriginTest, FollowsTheTable) {
    const auto& origin = GetParam().origin;
    EXPECT_EQ(is_allowed_origin(origin ? std::optional<std::string_view>(*origin) : std::nullopt), GetParam().allowed)
        << (origin ? *origin : "<none>");
}

INSTANTIATE_TEST_SUITE_P(
    Origins, OriginTest,
    ::testing::Values(OriginCase{std::nullopt, true}, OriginCase{"http://localhost", true},
                      OriginCase{"http://127.0.0.1", true}, OriginCase{"http://localhost:5173", true},
                      OriginCase{"http://127.0.0.1:8080", true}, OriginCase{"http://localhost:65535", true},
                      OriginCase{"http://127.0.0.1:1", true}, OriginCase{"lumaro-app://localhost", true},
                      OriginCase{"http://lumaro.localhost", true}, OriginCase{"https://lumaro.localhost", true},
                      OriginCase{build_settings::web_origin, true}, OriginCase{build_settings::web_second_origin, true},
                      OriginCase{"http://localhostx", false}, OriginCase{"http://localhost.evil.example", false},
                      OriginCase{"https://localhost", false}, OriginCase{"https://localhost:5173", false},
                      OriginCase{"http://LOCALHOST", false}, OriginCase{"HTTP://localhost:5173", false},
                      OriginCase{"http://127.0.0.2", false}, OriginCase{"lumaro-app://localhost/", false},
                      OriginCase{"http://lumaro.localhost:80", false}, OriginCase{"", false},
                      OriginCase{"null", false}, OriginCase{" http://localhost", false},
                      // A user part, an empty or odd port, a path: not the loopback host's origin.
                      OriginCase{"http://localhost:1@evil.test", false}, OriginCase{"http://127.0.0.1:80@evil.test", false},
                      OriginCase{"http://localhost:", false}, OriginCase{"http://localhost:anything/at all", false},
                      OriginCase{"http://localhost:5173/", false}, OriginCase{"http://localhost:5173.evil.test", false},
                      OriginCase{"http://localhost:05173", false}, OriginCase{"http://localhost:65536", false},
                      OriginCase{"http://localhost:123456", false}, OriginCase{"http://localhost:-1", false},
                      OriginCase{"http://localhost:+80", false}, OriginCase{"http://localhost::80", false},
                      // Would split the echoed header line.
                      OriginCase{"http://localhost:1\rSet-Cookie: a=b", false},
                      OriginCase{"http://localhost:1\nX: y", false}));

// The port must be present and equal to the second argument, so localhost:47821 passes for 47821
// and fails for 5000. A missing host is refused, unlike a missing origin.
TEST(HostRule, OnlyTheLoopbackNamesWithTheAgentsPort) {
    EXPECT_TRUE(is_allowed_host("127.0.0.1:47821", 47821));
    EXPECT_TRUE(is_allowed_host("localhost:47821", 47821));
    EXPECT_TRUE(is_allowed_host("LocalHost:47821", 47821));
    EXPECT_TRUE(is_allowed_host("localhost:5000", 5000));
    EXPECT_FALSE(is_allowed_host(std::nullopt, 47821));
    EXPECT_FALSE(is_allowed_host("", 47821));
    EXPECT_FALSE(is_allowed_host("localhost", 47821));
    EXPECT_FALSE(is_allowed_host("localhost:47822", 47821));
    EXPECT_FALSE(is_allowed_host("localhost:47821", 5000));
    EXPECT_FALSE(is_allowed_host("attacker.example:47821", 47821));
    // Begins with the loopback address but is a longer name, so comparing only the start of the
    // host would let it through.
    EXPECT_FALSE(is_allowed_host("127.0.0.1.nip.io:47821", 47821));
    EXPECT_FALSE(is_allowed_host("[::1]:47821", 47821));
    EXPECT_FALSE(is_allowed_host("localhost:47821.", 47821));
}

}  // namespace
}  // namespace lumaro::print
