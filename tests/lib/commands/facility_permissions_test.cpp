/*
 * Checks the table that decides which facility commands a page may call. A table is resolved from
 * one window label and a list of origins, and is then asked about a command, a window and an
 * origin together. The tests vary one of the three at a time to show that each must match, and
 * also check how facility names are told from app commands.
 */
#include <gtest/gtest.h>

#include "lib/commands/facility_permissions.hpp"

namespace lumaro {
namespace {

const std::vector<std::string> origins{"lumaro-app://localhost"};

TEST(FacilityPermissions, GrantsTheShellsFacilitiesToWindowMainOfTheAppOrigin) {
    auto table = resolve_facility_permissions("main", origins);
    for (const char* allowed : {"app.version", "app.name", "event.listen", "event.unlisten", "event.emit",
                                "deep_link.get_current", "opener.open_url", "window.title", "window.is_maximized",
                                "window.toggle_maximize"})
        EXPECT_TRUE(table.allows(allowed, "main", "lumaro-app://localhost")) << allowed;

    // Includes near misses of granted names: "app.version.extra" and "App.version" fail where a
    // prefix or case-blind comparison would accept them.
    for (const char* refused : {"deep_link.register", "deep_link.unregister", "deep_link.is_registered",
                                "opener.open_path", "opener.reveal_item_in_dir", "window.set_title",
                                "window.close", "window.maximize", "window.set_size", "webview.print",
                                "fs.read_file", "shell.execute", "app.version.extra", "App.version"})
        EXPECT_FALSE(table.allows(refused, "main", "lumaro-app://localhost")) << refused;
}

TEST(FacilityPermissions, RefusesOtherWindowsAndOrigins) {
    auto table = resolve_facility_permissions("main", origins);
    // Right command and right origin, so the window label alone causes the refusal.
    EXPECT_FALSE(table.allows("app.version", "second", "lumaro-app://localhost"));
    // "null" is what browsers send for an opaque origin; it is refused like the empty string.
    for (const char* origin : {"https://lumaro.example", "http://lumaro.localhost", "lumaro-app://localhost.evil",
                               "lumaro-app://evil", "null", ""})
        EXPECT_FALSE(table.allows("app.version", "main", origin)) << origin;
}

TEST(FacilityPermissions, EveryOriginOfTheCapabilityIsGranted) {
    const std::vector<std::string> with_dev{"lumaro-app://localhost", "http://localhost:5173"};
    auto table = resolve_facility_permissions("main", with_dev);
    EXPECT_TRUE(table.allows("app.version", "main", "http://localhost:5173"));
    // One grant exists for each pair of command and origin, so two origins double the number of
    // commands.
    EXPECT_EQ(table.grants().size(), granted_facility_commands().size() * 2);
}

TEST(FacilityPermissions, OnlyNamespacedCommandsAreFacilities) {
    EXPECT_TRUE(is_facility_command("app.version"));
    // App commands have no dotted prefix. Were they taken for facilities, they would be looked up
    // in the table instead of reaching the app's handler.
    EXPECT_FALSE(is_facility_command("print_thermal"));
    EXPECT_FALSE(is_facility_command("peek_oauth_state"));
}

}  // namespace
}  // namespace lumaro
