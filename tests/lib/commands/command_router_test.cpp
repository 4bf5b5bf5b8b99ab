/*
 * Sends command calls through a CommandRouter and checks who answers them. Each call carries a
 * name, a JSON payload and the address of the page it came from; granted facilities are answered
 * by the router from the context, link receiver, opener and window, while the app's own commands
 * go to a handler that here just records them. The fixture's call helper wires a responder to an
 * Answer and returns what was settled during routing. The last test leaves the router out and
 * drives run_app_command with handlers of its own.
 */
#include <gtest/gtest.h>

#include "support/asset_fixture.hpp"
#include "lib/startup/app_context.hpp"
#include "lib/commands/command_router.hpp"

namespace lumaro {
namespace {

using nlohmann::json;

// Stands in for the real window and records what the router asks of it. A facility other than
// window.title gets JSON null.
struct FakeWindow : shell::WindowServices {
    json query(std::string_view facility) override { return facility == "window.title" ? json("lumaro") : json(); }
    void toggle_maximize() override { ++toggles; }
    // The event arrives as a string_view, so emplace_back builds a std::string of its own that
    // outlives the call.
    void emit(std::string_view event, const json& payload) override { emitted.emplace_back(event, payload); }
    int toggles = 0;
    std::vector<std::pair<std::string, json>> emitted;
};

struct Answer {
    bool settled = false;
    bool ok = false;
    json value;
};

// Members are built in declaration order, and that order matters: the context needs the asset
// table, links and opener need the context, and the router takes the rest. Moving router up would
// hand it objects not yet built.
struct RouterFixture : ::testing::Test {
    RouterFixture()
        : assets({{"/index.html", "<p>"}}),
          context(std::get<AppContext>(build_app_context(assets.table()))),
          links(context.deep_link_schemes),
          opener(context.opener_scope, [this](const std::string& url) -> Result<Done> {
              // Records the address instead of launching it, so the tests can tell an opened URL
              // from a refused one.
              launched.push_back(url);
              return Done{};
          }),
          router(context, links, opener, window, [this](CommandCall call) { app_calls.push_back(std::move(call)); }) {}

    // Routes one call and returns a copy of the Answer as it stands when route comes back. An app
    // command that is merely recorded therefore returns with settled false. The lambdas share
    // ownership of the Answer, so the recorded call can still be answered later without writing to
    // a dead object.
    Answer call(const std::string& name, json args = json::object(), const std::string& page = app_page) {
        auto answer = std::make_shared<Answer>();
        CommandCall c;
        c.name = name;
        c.payload = std::move(args);
        c.window_label = "main";
        c.responder = std::make_shared<CommandResponder>();
        c.responder->resolve = [answer](json v) { *answer = {true, true, std::move(v)}; };
        c.responder->reject = [answer](json v) { *answer = {true, false, std::move(v)}; };
        router.route(std::move(c), page);
        return *answer;
    }

    // Has a path and a query on purpose: the grants name the bare origin, so the router must cut
    // the address down before it compares.
    static inline const std::string app_page = "lumaro-app://localhost/kasir?tab=1";
    testing::AssetFixture assets;
    AppContext context;
    DeepLinkReceiver links;
    std::vector<std::string> launched;
    UrlOpener opener;
    FakeWindow window;
    std::vector<CommandCall> app_calls;
    CommandRouter router;
};

TEST_F(RouterFixture, AnswersGrantedFacilities) {
    auto version = call("app.version");
    EXPECT_TRUE(version.ok);
    EXPECT_EQ(version.value, "0.1.25");
    EXPECT_EQ(call("window.title").value, "lumaro");
    EXPECT_TRUE(call("window.toggle_maximize").ok);
    EXPECT_EQ(window.toggles, 1);
    EXPECT_TRUE(call("deep_link.get_current").value.is_null());

    // The list has the program name first, as a command line does; just the link ends up in the
    // answer.
    links.take_from_arguments({"lumaro", "lumaro://oauth/callback?token=t&state=s"});
    EXPECT_EQ(call("deep_link.get_current").value, json::array({"lumaro://oauth/callback?token=t&state=s"}));
    // The previous call took the link away, so the same question now gives null again.
    EXPECT_TRUE(call("deep_link.get_current").value.is_null());

    auto first = call("event.listen", {{"event", "deep-link://new-url"}});
    // Listening twice to one event must give two different ids, or the page could not tell its
    // listeners apart.
    auto second = call("event.listen", {{"event", "deep-link://new-url"}});
    EXPECT_TRUE(first.ok);
    EXPECT_NE(first.value, second.value);
    EXPECT_FALSE(call("event.listen", {{"event", 3}}).ok);
    EXPECT_TRUE(call("event.emit", {{"event", "lumaro:x"}, {"payload", {1, 2}}}).ok);
    ASSERT_EQ(window.emitted.size(), 1u);
    EXPECT_EQ(window.emitted[0].first, "lumaro:x");
}

TEST_F(RouterFixture, OpenerOpensInScopeAndRefusesTheRest) {
    EXPECT_TRUE(call("opener.open_url", {{"url", "HTTPS://Lumaro.Example/masuk"}}).ok);
    ASSERT_EQ(launched.size(), 1u);
    // Scheme and host come out in lower case, so the opener launches a normalised address and not
    // the text it was given.
    EXPECT_EQ(launched[0], "https://lumaro.example/masuk");

    for (const char* url : {"file:///etc/passwd", "ftp://files.example/x"}) {
        auto refused = call("opener.open_url", {{"url", url}});
        EXPECT_FALSE(refused.ok);
        // The refusal quotes the address that was asked for.
        EXPECT_EQ(refused.value, std::string("Not allowed to open url ") + url);
    }
    // Still the one launch from above, so neither refused address reached the launcher.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_FALSE(call("opener.open_url", json::object()).ok);
}

TEST_F(RouterFixture, RefusesFacilitiesOutsideTheTable) {
    for (const char* name : {"deep_link.register", "opener.open_path", "window.set_title", "made.up"}) {
        auto refused = call(name);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.value, std::string("Command ") + name + " not allowed by ACL");
    }
    EXPECT_EQ(window.toggles, 0);
}

TEST_F(RouterFixture, AppCommandsGoToTheHandlerOnlyFromTheAppOrigin) {
    // The answer is ignored because the recording handler never settles it.
    call("peek_oauth_state", {{"x", 1}});
    ASSERT_EQ(app_calls.size(), 1u);
    EXPECT_EQ(app_calls[0].name, "peek_oauth_state");

    for (const char* page : {"https://evil.test/", "http://localhost:4321/kasir", "lumaro-app://localhost.evil/",
                             "lumaro-app://other/", "about:blank", ""}) {
        // Mixes app commands with facilities that the app's own page is granted, so the refusal
        // here can come just from the page.
        for (const char* name : {"peek_oauth_state", "print_thermal", "app.version", "opener.open_url"}) {
            auto refused = call(name, {{"url", "https://x.test/"}}, page);
            EXPECT_FALSE(refused.ok) << page << " " << name;
            EXPECT_EQ(refused.value, std::string("Command ") + name + " not allowed by ACL");
        }
    }
    // One call remains from the start of the test: refused commands are turned away before the
    // handler sees them.
    EXPECT_EQ(app_calls.size(), 1u);
    EXPECT_TRUE(launched.empty());
}

// A handler that returns Handled::no leaves the call unanswered, and run_app_command then rejects
// it so the page is not left waiting. With Handled::yes the answer belongs to the handler.
TEST(RunAppCommand, UnknownCommandIsNotFound) {
    Answer answer;
    CommandCall call{"no_such_command", json::object(), "main", std::make_shared<CommandResponder>()};
    call.responder->resolve = [&](json v) { answer = {true, true, v}; };
    call.responder->reject = [&](json v) { answer = {true, false, v}; };
    run_app_command([](CommandCall&) { return Handled::no; }, call);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, "Command no_such_command not found");

    // Cleared so that the next check cannot pass on what the first run left behind.
    answer = {};
    run_app_command(
        [](CommandCall& c) {
            c.responder->resolve(nullptr);
            return Handled::yes;
        },
        call);
    // A rejection added after the handler's own answer would overwrite ok with false.
    EXPECT_TRUE(answer.ok);
}

}  // namespace
}  // namespace lumaro
