#include <gtest/gtest.h>

#include <cstring>

#include "lib/startup/deep_link.hpp"

namespace lumaro {
namespace {

const std::vector<std::string> schemes{"lumaro"};
const char* sign_in = "lumaro://oauth/callback?token=tok_123&state=abcdefghijklmnopqrst";

TEST(DeepLinkIntake, TakesOnlyASingleLumaroUrlArgument) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{sign_in}, sign_in},
        {{"LUMARO://oauth/callback?token=tok_123&state=abcdefghijklmnopqrst"}, sign_in},
        {{"lumaro:print-report?job=7&store=3"}, "lumaro:print-report?job=7&store=3"},
        {{"lumaro://print-report?job=7&store=3"}, "lumaro://print-report?job=7&store=3"},
        {{sign_in, "--other"}, std::nullopt},
        {{"--other", sign_in}, std::nullopt},
        {{"https://lumaro.example/auth/callback"}, std::nullopt},
        {{"/home/kasir/lumaro://oauth"}, std::nullopt},
        {{"lumaro-app://localhost/"}, std::nullopt},
        {{"lumaro oauth callback"}, std::nullopt},
        {{""}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deep_link_from_arguments(c.args, schemes), c.link)
            << (c.args.empty() ? "(none)" : std::string(c.args.front()));
    }
}

TEST(DeepLinkIntake, ErasesTheLinkArgumentFromProcessMemoryOnly) {
    char program[] = "/usr/bin/lumaro";
    char link[] = "lumaro://oauth/callback?token=secret";
    char* argv[] = {program, link, nullptr};
    auto arguments = capture_process_arguments(2, argv, schemes);
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[1], "lumaro://oauth/callback?token=secret");
    EXPECT_EQ(std::string(program), "/usr/bin/lumaro");
    for (char c : std::string_view(link, sizeof link - 1)) ASSERT_EQ(c, '\0');

    char other[] = "https://lumaro.example/";
    char* argv_other[] = {program, other, nullptr};
    capture_process_arguments(2, argv_other, schemes);
    EXPECT_STREQ(other, "https://lumaro.example/");
}

TEST(DeepLinkReceiver, CurrentLinkAndNewLinkEvent) {
    DeepLinkReceiver receiver(schemes);
    std::vector<std::vector<std::string>> heard;
    receiver.set_new_link_listener([&](const auto& urls) { heard.push_back(urls); });

    receiver.take_from_arguments({"/usr/bin/lumaro"});
    EXPECT_FALSE(receiver.take_current());
    receiver.take_from_arguments({"/usr/bin/lumaro", sign_in, "extra"});
    EXPECT_FALSE(receiver.take_current());
    EXPECT_TRUE(heard.empty());

    receiver.take_from_arguments({"/usr/bin/lumaro", "Lumaro://oauth/callback?token=tok_123&state=abcdefghijklmnopqrst"});
    EXPECT_EQ(receiver.take_current(), std::optional(std::vector<std::string>{sign_in}));
    // Handed out once: a page that asks again (the sign-in page after a sign-out) finds no link to replay.
    EXPECT_FALSE(receiver.take_current());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::vector<std::string>{sign_in});
}

}  // namespace
}  // namespace lumaro
