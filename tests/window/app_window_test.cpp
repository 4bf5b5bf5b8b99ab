// The real window on the real web application (the built frontend's asset table), with the
// application's own command handler and printer worker.
//
// The AcrossRunsFirst / AcrossRunsSecond cases come in pairs of the same name: across_runs.sh
// runs the first in one process and the second in the next, on the same folders and session
// bus. They are not meant to run alone.
#include <algorithm>

#include "api_stand_in.hpp"
#include "lib/commands/app_commands.hpp"
#include "printing/print_worker.hpp"
#include "printing/start_print_agent.hpp"
#include "window_fixture.hpp"

namespace lumaro::shell {
namespace {

using nlohmann::json;

constexpr Handled (*app_commands)(CommandCall&) = &dispatch_app_command;

bool has_web_build() {
    const AssetTable table = embedded_asset_table();
    return std::any_of(table.begin(), table.end(), [](const AssetEntry& entry) { return entry.path == "/index.html"; });
}

// The printer worker of the executable, without its HTTP agent: parallel test processes would
// all want the agent's one port.
void start_printer_worker() {
    static const bool started = [] {
        print::start_print_agent(print::create_print_worker_sender(), print::run_print_worker,
                                 [](print::RequestSender) {});
        return true;
    }();
    (void)started;
}

class AppWindow : public WindowFixture {
protected:
    void SetUp() override {
        if (!has_web_build()) GTEST_SKIP() << "the asset table holds no web build: build the frontend first";
        start_printer_worker();
        ShellSetup setup;
        setup.arguments = {"lumaro"};
        setup.url_opener = true;
        setup.intercept_link_clicks = true;
        setup.command_handler = app_commands;
        setup.launcher = [this](const std::string& url) -> Result<Done> {
            opened.push_back(url);
            return Done{};
        };
        open_window(embedded_asset_table(), std::move(setup));
    }

    // The application has booted when its router has rendered `text` at `path`.
    bool shows(const std::string& path, const std::string& text) {
        return page_until("location.pathname === " + json(path).dump() +
                          " && document.getElementById('root').textContent.includes(" + json(text).dump() + ")");
    }

    std::vector<std::string> opened;
};

TEST_F(AppWindow, ApplicationCommandsAnswerThroughTheScriptInterface) {
    // The worker's own answer, keys in the order it wrote them.
    EXPECT_EQ(page("return JSON.stringify(await window.__LUMARO__.invoke('thermal_status'))"),
              R"({"ok":true,"connected":false,"printer":null})");

    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('store_oauth_state', { state: 'window-test-state-0001' })"),
              json({{"ok", nullptr}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('store_oauth_state', { state: 'abcdefghijklmnopqrs' })"),
              json({{"error", "State login tidak valid."}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('peek_oauth_state')"), json({{"ok", "window-test-state-0001"}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('clear_oauth_state')"), json({{"ok", nullptr}}));
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('peek_oauth_state')"), json({{"ok", nullptr}}));
}

TEST_F(AppWindow, DeepReloadBootsTheApplicationOnItsRoute) {
    struct Case {
        const char* route;
        const char* shown_path;  // where the router settles when nobody is signed in
        const char* shown_text;
    };
    const Case cases[] = {
        {"/kasir?tab=1", "/login", "Masuk"},
        // Without a state in its address the browser page says at once that the sign-in is not connected.
        {"/auth/desktop-sign-in", "/auth/desktop-sign-in", "Login belum tersambung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        const int before = loads;
        webkit_web_view_load_uri(shell->view(), (std::string("lumaro-app://localhost") + c.route).c_str());
        ASSERT_TRUE(wait_for_load(before + 1));
        ASSERT_TRUE(shows(c.shown_path, c.shown_text)) << page("return [location.href, document.body.innerHTML]");

        // Reload on the route itself, so the index has to come from the deep path again.
        page("history.replaceState(null, '', " + json(c.route).dump() + "); window.beforeReload = true;");
        webkit_web_view_reload(shell->view());
        ASSERT_TRUE(wait_for_load(before + 2));
        EXPECT_EQ(page("return window.beforeReload === undefined"), true);
        EXPECT_TRUE(shows(c.shown_path, c.shown_text)) << page("return [location.href, document.body.innerHTML]");
    }
    EXPECT_TRUE(opened.empty());
}

// The documents' content policy lets the application boot and talk to its services without a single
// violation, while a script put into the page as text does not run.
TEST_F(AppWindow, ContentPolicyHoldsBackInjectedScriptsOnly) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(shell->view());
    WebKitUserScript* recorder = webkit_user_script_new(
        "window.__violations = [];"
        "document.addEventListener('securitypolicyviolation',"
        "  (e) => window.__violations.push(e.effectiveDirective + ' ' + e.blockedURI));",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, recorder);
    webkit_user_script_unref(recorder);
    const int before = loads;
    webkit_web_view_load_uri(shell->view(), "lumaro-app://localhost/kasir");
    ASSERT_TRUE(wait_for_load(before + 1));
    ASSERT_TRUE(shows("/login", "Masuk"));
    settle();
    EXPECT_EQ(page("return window.__violations"), json::array());

    page("const s = document.createElement('script'); s.textContent = 'window.__injected = true;';"
         "document.head.append(s);");
    EXPECT_EQ(page("return window.__injected === undefined"), true);
    EXPECT_TRUE(page_until("window.__violations.length === 1"));
    EXPECT_EQ(page("return window.__violations[0]"), "script-src-elem inline");
}

// Login state: kept in the user's config folder between processes.
class AcrossRunsFirst : public AppWindow {};
class AcrossRunsSecond : public AppWindow {};

constexpr const char* across_runs_state = "window-test-state-across-runs";
constexpr const char* across_runs_token = "window-test-session-token";

TEST_F(AcrossRunsFirst, LoginState) {
    EXPECT_EQ(settle_call(std::string("window.__LUMARO__.invoke('store_oauth_state', { state: '") + across_runs_state +
                          "' })"),
              json({{"ok", nullptr}}));
}

TEST_F(AcrossRunsSecond, LoginState) {
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('peek_oauth_state')"), json({{"ok", across_runs_state}}));
}

// The session token: kept by the Secret Service of the session.
TEST_F(AcrossRunsFirst, SessionToken) {
    EXPECT_EQ(settle_call(std::string("window.__LUMARO__.invoke('credentials.set', { name: 'lumaro.session.token', "
                                      "value: '") + across_runs_token + "' })"),
              json({{"ok", nullptr}}));
}

TEST_F(AcrossRunsSecond, SessionToken) {
    EXPECT_EQ(settle_call("window.__LUMARO__.invoke('credentials.get', { name: 'lumaro.session.token' })"),
              json({{"ok", across_runs_token}}));
}

// Signed in: the token in the Secret Service, the shop API stand-in in each process. The window
// opens on its first page, the index document, and must land on the cashier's default page.
class SignedInWindow : public AppWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(api.start()) << "the shop API's port is taken: run the window tests in a network namespace of their own";
        AppWindow::SetUp();
    }

    // The cashier page itself, not the 404 page inside the frame (whose navigation says "Kasir" too).
    bool shows_default_page() {
        return page_until("location.pathname === '/kasir' && document.querySelector('main h1')?.textContent === 'Kasir'"
                          " && !document.getElementById('root').textContent.includes('Halaman tidak ditemukan')");
    }

    std::string where() { return page("return location.href + ' | ' + document.getElementById('root').innerText").dump(); }

    ApiStandIn api;
};
class AcrossRunsWithApiFirst : public SignedInWindow {};
class AcrossRunsWithApiSecond : public SignedInWindow {};

TEST_F(AcrossRunsWithApiFirst, SignedIn) {
    // Nobody is signed in yet; then the token a sign-in keeps, and the application starts again.
    ASSERT_TRUE(shows("/login", "Masuk")) << where();
    ASSERT_EQ(settle_call(std::string("window.__LUMARO__.invoke('credentials.set', { name: 'lumaro.session.token', "
                                      "value: '") + ApiStandIn::token + "' })"),
              json({{"ok", nullptr}}));
    const int before = loads;
    webkit_web_view_load_uri(shell->view(), "lumaro-app://localhost/index.html");
    ASSERT_TRUE(wait_for_load(before + 1));
    EXPECT_TRUE(shows_default_page()) << where();
}

TEST_F(AcrossRunsWithApiSecond, SignedIn) {
    EXPECT_TRUE(shows_default_page()) << where();
}

// Website data: local storage and IndexedDB of the asset origin, in the user's data folder.
constexpr const char* open_test_database =
    "const db = await new Promise((resolve, reject) => {"
    "  const request = indexedDB.open('lumaro-window-test', 1);"
    "  request.onupgradeneeded = () => request.result.createObjectStore('kv');"
    "  request.onsuccess = () => resolve(request.result);"
    "  request.onerror = () => reject(String(request.error));"
    "});";

TEST_F(AcrossRunsFirst, WebsiteData) {
    EXPECT_EQ(page(std::string(open_test_database) +
                   "localStorage.setItem('lumaro.window-test', 'run-1');"
                   "await new Promise((resolve, reject) => {"
                   "  const tx = db.transaction('kv', 'readwrite');"
                   "  tx.objectStore('kv').put('run-1', 'written-by');"
                   "  tx.oncomplete = resolve; tx.onerror = () => reject(String(tx.error));"
                   "});"
                   "db.close(); return localStorage.getItem('lumaro.window-test');"),
              "run-1");
}

TEST_F(AcrossRunsSecond, WebsiteData) {
    EXPECT_EQ(page(std::string(open_test_database) +
                   "const stored = await new Promise((resolve, reject) => {"
                   "  const request = db.transaction('kv').objectStore('kv').get('written-by');"
                   "  request.onsuccess = () => resolve(request.result ?? null);"
                   "  request.onerror = () => reject(String(request.error));"
                   "});"
                   "db.close(); return [localStorage.getItem('lumaro.window-test'), stored];"),
              json::array({"run-1", "run-1"}));
}


// The offline copy: the database lumaro.offline.v1 of the asset origin outlives the process, and the
// origin offers what the copy relies on (Web Locks for its lock, persistent storage for its request).
constexpr const char* open_offline_database =
    "const db = await new Promise((resolve, reject) => {"
    "  const request = indexedDB.open('lumaro.offline.v1', 1);"
    "  request.onupgradeneeded = () => request.result.createObjectStore('records');"
    "  request.onsuccess = () => resolve(request.result);"
    "  request.onerror = () => reject(String(request.error));"
    "});";

TEST_F(AcrossRunsFirst, OfflineCopy) {
    EXPECT_EQ(page(std::string(open_offline_database) +
                   "const record = { rows: { products: [{ id: -1, name: 'Kopi' }], discounts: [], expenses: [],"
                   "  transactions: [] }, queue: [{ key: 'k-1', resource: 'products', method: 'POST', localId: -1 }],"
                   "  nextId: -2, readyAt: '2025-03-01T00:00:00.000Z', lastSync: null, completed: {} };"
                   "await new Promise((resolve, reject) => {"
                   "  const tx = db.transaction('records', 'readwrite');"
                   "  tx.objectStore('records').put(record, 'store:window-user:window-store');"
                   "  tx.oncomplete = resolve; tx.onerror = () => reject(String(tx.error));"
                   "});"
                   "db.close(); return 'written';"),
              "written");
}

TEST_F(AcrossRunsSecond, OfflineCopy) {
    EXPECT_EQ(page(std::string(open_offline_database) +
                   "const record = await new Promise((resolve, reject) => {"
                   "  const request = db.transaction('records').objectStore('records').get('store:window-user:window-store');"
                   "  request.onsuccess = () => resolve(request.result ?? null);"
                   "  request.onerror = () => reject(String(request.error));"
                   "});"
                   "db.close();"
                   "const lock = await navigator.locks.request('lumaro-data:store:window-user:window-store', async () => 'held');"
                   "const persisted = await navigator.storage.persist();"
                   "return [record && record.rows.products[0].name, record && record.queue.length, record && record.nextId,"
                   "  lock, typeof persisted];"),
              json::array({"Kopi", 1, -2, "held", "boolean"}));
}

}  // namespace
}  // namespace lumaro::shell
