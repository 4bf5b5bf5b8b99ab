// What every real-window test needs: a window of the shell on an asset table, a main loop
// driven until a condition holds, and scripts run in the page with their value as JSON.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "lib/startup/app_context.hpp"
#include "shell/gtk/gtk_shell.hpp"

namespace lumaro::shell {

class WindowFixture : public ::testing::Test {
protected:
    using json = nlohmann::json;
    using Clock = std::chrono::steady_clock;

    static constexpr auto wait_limit = std::chrono::seconds(15);
    static constexpr auto quiet_period = std::chrono::milliseconds(400);
    static constexpr auto page_wait = std::chrono::seconds(10);  // below wait_limit, so the page answers first

    static void SetUpTestSuite() { ASSERT_TRUE(init_gtk()) << "no display"; }

    void TearDown() override { shell.reset(); }

    // Opens the window on `assets` and waits for its first page.
    void open_window(AssetTable assets, ShellSetup setup) {
        auto context = build_app_context(assets);
        ASSERT_FALSE(failed(context)) << failure_text(context);
        shell = std::make_unique<GtkShell>(std::get<AppContext>(std::move(context)), std::move(setup));
        g_signal_connect(shell->view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             if (event == WEBKIT_LOAD_FINISHED) ++static_cast<WindowFixture*>(self)->loads;
                         }), this);
        shell->show();
        ASSERT_TRUE(wait_for_load(1));
    }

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

    // Polls `condition` (a script expression) in the page until it is true; answers whether it
    // became true within page_wait. The page's own timers do the waiting.
    bool page_until(const std::string& condition) {
        const auto tries = std::chrono::duration_cast<std::chrono::milliseconds>(page_wait).count() / 20;
        return page("for (let i = 0; i < " + std::to_string(tries) + "; i++) {"
                    "  try { if (" + condition + ") return true; } catch (e) {}"
                    "  await new Promise((r) => setTimeout(r, 20));"
                    "} return false;") == true;
    }

    std::unique_ptr<GtkShell> shell;
    int loads = 0;
};

}  // namespace lumaro::shell
