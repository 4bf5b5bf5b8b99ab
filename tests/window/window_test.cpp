// The real window under a headless X server: the asset origin, the script interface, command
// routing and the URL opener, driven through the web view itself.
#include "window_fixture.hpp"

namespace lumaro::shell {
namespace {

using nlohmann::json;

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

// The shell on the small test site (tests/window/site).
class Window : public WindowFixture {
protected:
    void SetUp() override {
        handled_commands.clear();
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
        open_window(embedded_asset_table(), std::move(setup));
    }

    std::vector<std::string> opened;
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

// A later start of the same profile hands its arguments to this window instead of opening another.
TEST_F(Window, ALaterStartsLinkReachesThePage) {
    const std::string later_link = "lumaro://oauth/callback?token=tok_2&state=bcdefghijklmnopqrstu";
    // Listening is a call of its own: the event goes out only once it has been answered.
    page("window.__links = []; await window.__LUMARO__.deepLink.onOpenUrl((urls) => window.__links.push(urls));");
    shell->take_later_start({"/usr/bin/lumaro", later_link});
    ASSERT_TRUE(page_until("window.__links.length === 1"));
    EXPECT_EQ(page("return window.__links[0]"), json::array({later_link}));
    EXPECT_EQ(settle_call("window.__LUMARO__.deepLink.getCurrent()"), json({{"ok", json::array({later_link})}}));

    // A start without a link only brings the window forward: no event, and the link handed out above is
    // not handed out again.
    shell->take_later_start({"/usr/bin/lumaro"});
    settle();
    EXPECT_EQ(page("return window.__links.length"), 1);
    EXPECT_EQ(settle_call("window.__LUMARO__.deepLink.getCurrent()"), json({{"ok", nullptr}}));
}

TEST_F(Window, RoutesAnswerWithTheIndexAndModulesAsScript) {
    auto head = [&](const std::string& path) {
        return page("const r = await fetch('" + path +
                    "'); const t = await r.text(); return [r.status, r.headers.get('content-type'), "
                    "t.includes('window-test-index')]");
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
    EXPECT_EQ(settle_call("window.webkit.messageHandlers.lumaro.postMessage({ cmd: 'opener.open_url', args: { url: "
                          "'https://x.test/' } }).then(JSON.parse)"),
              json({{"ok", {{"ok", false}, {"error", "Command opener.open_url not allowed by ACL"}}}}));
    EXPECT_TRUE(handled_commands.empty());
    EXPECT_TRUE(opened.empty());
}

// Frames inside the application's own page (an opaque origin: a data: document, a sandboxed
// srcdoc) have no script interface, and what they post to the page world's message handler is
// refused before it could reach a command or a facility.
TEST_F(Window, FramesInsideThePageAreRefusedAndNeverReachTheHandler) {
    // A frame of the origin runs its script file (tests/window/site/frame.html) and is refused; a frame of
    // an opaque origin (data:) cannot even run its inline copy under the content policy: it never answers.
    const std::string inline_copy =
        "<script>(async () => {"
        "  const post = (message) => window.webkit.messageHandlers.lumaro.postMessage(message).then(JSON.parse);"
        "  parent.postMessage({ command: await post({ cmd: 'echo_bytes', bytes: [1, 2] }) }, '*');"
        "})();</script>";
    const json answers =
        page("const answers = {};"
             "const load = (name, src) => new Promise((resolve) => {"
             "  const frame = document.createElement('iframe');"
             "  window.addEventListener('message', (event) => {"
             "    if (event.source === frame.contentWindow) { answers[name] = event.data; resolve(); }"
             "  });"
             "  frame.src = src;"
             "  document.body.append(frame);"
             "});"
             "load('data', 'data:text/html,' + encodeURIComponent(" + json(inline_copy).dump() + "));"
             "await load('same_origin', '/frame.html');"
             "await new Promise((r) => setTimeout(r, 500));"
             "return answers;");
    const json refused = {{"shell", "undefined"},
                          {"bridge", "undefined"},
                          {"command", {{"ok", false}, {"error", "Command echo_bytes not allowed by ACL"}}},
                          {"facility", {{"ok", false}, {"error", "Command opener.open_url not allowed by ACL"}}}};
    EXPECT_EQ(answers, json({{"same_origin", refused}}));
    EXPECT_TRUE(handled_commands.empty());
    EXPECT_TRUE(opened.empty());

    // The page itself still reaches both.
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('echo_bytes', new Uint8Array([1, 2]))"), json({{"ok", 2}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('window.title')"), json({{"ok", "lumaro"}}));
}

}  // namespace
}  // namespace lumaro::shell
