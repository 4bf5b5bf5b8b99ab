// The real window under a headless X server: the asset origin, the script interface, command
// routing and the URL opener, driven through the web view itself.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lib/app_context.hpp"
#include "shell/gtk/gtk_shell.hpp"

namespace lumaro::shell {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto wait_limit = std::chrono::seconds(15);
constexpr auto quiet_period = std::chrono::milliseconds(400);
const char* sign_in_link = "lumaro://oauth/callback?token=tok_1&state=abcdefghijklmnopqrst";

std::vector<std::string> handled_commands;

// The application's commands in this test: one that echoes the size of a raw payload, the
// rest unknown.
Handled test_commands(CommandCall& call) {
    handled_commands.push_back(call.name);
    if (call.name != "echo_bytes") return Handled::no;
    const auto* bytes = std::get_if<RawBytes>(&call.payload);
    call.responder->resolve(bytes ? json(bytes->size()) : json("json payload"));
    return Handled::yes;
}

class Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(init_gtk()) << "no display"; }

    void SetUp() override {
        handled_commands.clear();
        auto context = build_app_context(embedded_asset_table());
        ASSERT_FALSE(failed(context)) << failure_text(context);
        ShellSetup setup;
        setup.deep_link_receiver = true;
        setup.arguments = {"lumaro", sign_in_link};
        setup.url_opener = true;
        setup.intercept_link_clicks = true;
        setup.command_handler = &test_commands;
        setup.launcher = [this](const std::string& url) -> Result<Done> {
            opened.push_back(url);
            return Done{};
        };
        shell = std::make_unique<GtkShell>(std::get<AppContext>(std::move(context)), std::move(setup));
        g_signal_connect(shell->view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             if (event == WEBKIT_LOAD_FINISHED) ++static_cast<Window*>(self)->loads;
                         }), this);
        shell->show();
        ASSERT_TRUE(wait_for_load(1));
    }

    void TearDown() override { shell.reset(); }

    bool run_until(const std::function<bool()>& done, Clock::duration limit = wait_limit) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void settle() {
        run_until([] { return false; }, quiet_period);
    }

    bool wait_for_load(int count) {
        return run_until([&] { return loads >= count; });
    }

    // Runs `body` as an async function in the page and answers its value as JSON.
    json page(const std::string& body) {
        struct Outcome {
            bool done = false;
            json value;
        } outcome;
        webkit_web_view_call_async_javascript_function(
            shell->view(), body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
            [](GObject* view, GAsyncResult* result, gpointer data) {
                auto* out = static_cast<Outcome*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
                if (value) {
                    gchar* text = jsc_value_to_json(value, 0);
                    out->value = text ? json::parse(text, nullptr, false) : json();
                    g_free(text);
                    g_object_unref(value);
                } else {
                    out->value = json{{"script error", error ? error->message : "?"}};
                    g_clear_error(&error);
                }
                out->done = true;
            },
            &outcome);
        EXPECT_TRUE(run_until([&] { return outcome.done; })) << body;
        return outcome.value;
    }

    // The value a script-interface call settles with: {"ok": value} or {"error": reason}.
    json settle_call(const std::string& call) {
        return page("try { return { ok: await " + call + " }; } catch (e) { return { error: e }; }");
    }

    std::unique_ptr<GtkShell> shell;
    std::vector<std::string> opened;
    int loads = 0;
};

TEST_F(Window, OpensMainAt1280x800WithTheIndexDocument) {
    EXPECT_STREQ(gtk_window_get_title(shell->window()), "lumaro");
    int width = 0, height = 0;
    gtk_window_get_size(shell->window(), &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 800);

    EXPECT_EQ(page("return location.href"), "lumaro-app://localhost/index.html");
    EXPECT_EQ(page("return document.getElementById('root').dataset.fixture"), "window-test-index");
    EXPECT_EQ(page("return window.moduleLoaded === true"), true);
    EXPECT_EQ(page("return window.isSecureContext"), true);
    EXPECT_EQ(page("return window.__LUMARO_DESKTOP__"), true);
    EXPECT_EQ(page("return navigator.userAgent.includes('LumaroShell/0.1.25')"), true);
}

TEST_F(Window, RoutesAnswerWithTheIndexAndModulesAsScript) {
    auto head = [&](const std::string& path) {
        return page("const r = await fetch('" + path +
                    "'); const t = await r.text(); return [r.status, r.headers.get('content-type'), t.includes('window-test-index')]");
    };
    EXPECT_EQ(head("/kasir"), json::array({200, "text/html", true}));
    EXPECT_EQ(head("/laporan/cetak?job=1&store=2"), json::array({200, "text/html", true}));
    EXPECT_EQ(head("/assets/app-T3st_x-1.js"), json::array({200, "text/javascript", false}));
    EXPECT_EQ(head("/assets/Missing-00000000.js"), json::array({200, "text/html", true}));

    webkit_web_view_load_uri(shell->view(), "lumaro-app://localhost/kasir");
    ASSERT_TRUE(wait_for_load(2));
    EXPECT_EQ(page("return [location.pathname, document.getElementById('root').dataset.fixture]"),
              json::array({"/kasir", "window-test-index"}));
}

TEST_F(Window, ScriptInterfaceAnswersFacilitiesAndCommands) {
    EXPECT_EQ(settle_call("window.__LUMARO__.app.getVersion()"), json({{"ok", "0.1.25"}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.deepLink.getCurrent()"), json({{"ok", json::array({sign_in_link})}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('window.title')"), json({{"ok", "lumaro"}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('window.set_title', { title: 'x' })"),
              json({{"error", "Command window.set_title not allowed by ACL"}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('deep_link.register', { protocol: 'x' })"),
              json({{"error", "Command deep_link.register not allowed by ACL"}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('peek_oauth_state')"),
              json({{"error", "Command peek_oauth_state not found"}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('echo_bytes', new Uint8Array([27, 64, 0, 255]))"),
              json({{"ok", 4}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.opener.openUrl('file:///etc/passwd')"),
              json({{"error", "Not allowed to open url file:///etc/passwd"}}));
    EXPECT_TRUE(opened.empty());

    // An event emitted by the page reaches the page's own listener.
    EXPECT_EQ(page("let heard; await window.__LUMARO__.listen('lumaro:ping', (p) => { heard = p; });"
                   "await window.__LUMARO__.emit('lumaro:ping', { n: 1 });"
                   "for (let i = 0; i < 100 && heard === undefined; i++) await new Promise((r) => setTimeout(r, 10));"
                   "return heard;"),
              json({{"n", 1}}));
}

TEST_F(Window, NewWindowRequestsGoToTheOpener) {
    page("document.getElementById('blank-https').click()");
    ASSERT_TRUE(run_until([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0], "https://lumaro.example/bantuan");

    page("window.open('https://accounts.google.com/signin', '_blank')");
    ASSERT_TRUE(run_until([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened[1], "https://accounts.google.com/signin");

    page("document.getElementById('blank-prevented').click(); document.getElementById('blank-ftp').click()");
    settle();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(page("return location.href"), "lumaro-app://localhost/index.html");
}

TEST_F(Window, PagesOfAnotherOriginAreRefusedEverything) {
    webkit_web_view_load_html(shell->view(), "<p id=foreign>foreign</p>", "http://foreign.test/");
    ASSERT_TRUE(wait_for_load(2));
    ASSERT_EQ(page("return location.origin"), "http://foreign.test");
    for (const char* command : {"peek_oauth_state", "app.version", "deep_link.get_current"}) {
        EXPECT_EQ(settle_call(std::string("window.__LUMARO__.invoke('") + command + "')"),
                  json({{"error", std::string("Command ") + command + " not allowed by ACL"}}));
    }
    EXPECT_EQ(settle_call("window.webkit.messageHandlers.lumaro.postMessage({ cmd: 'opener.open_url', args: { url: 'https://x.test/' } })"),
              json({{"ok", {{"ok", false}, {"error", "Command opener.open_url not allowed by ACL"}}}}));
    EXPECT_TRUE(handled_commands.empty());
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace lumaro::shell
