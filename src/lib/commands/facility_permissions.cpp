/*
 * Holds the list of callable shell facilities and expands it into a table that is searched on each
 * check. resolve_facility_permissions builds one grant for each pair of command and origin, and
 * allows looks for a single grant that fits command, window and origin together.
 */
#include "facility_permissions.hpp"

#include <algorithm>
#include <array>

#include "lib/url/wildcard.hpp"

namespace lumaro {
namespace {

// The array size must follow the list: a larger number would add empty names, which would be
// granted too.
constexpr std::array<std::string_view, 26> granted_commands{
    // application information
    "app.name", "app.version", "app.identifier", "app.shell_version",
    // events
    "event.listen", "event.unlisten", "event.emit",
    // windows: read-only queries and toggling maximisation
    "window.title", "window.inner_size", "window.outer_size", "window.scale_factor", "window.is_maximized",
    "window.is_minimized", "window.is_fullscreen", "window.is_focused", "window.is_visible",
    "window.is_decorated", "window.is_resizable", "window.theme", "window.toggle_maximize",
    // deep-link receiver
    "deep_link.get_current",
    // URL opener
    "opener.open_url",
    "window.label",
    // the system's protected credential storage
    "credentials.get", "credentials.set", "credentials.delete",
};

}  // namespace

bool is_facility_command(std::string_view command) {
    // A dot anywhere is enough, so an unknown dotted name is also checked against the table.
    return command.find('.') != std::string_view::npos;
}

FacilityPermissions::FacilityPermissions(std::vector<FacilityGrant> grants) : grants_(std::move(grants)) {}

bool FacilityPermissions::allows(std::string_view command, std::string_view window, std::string_view origin) const {
    return std::any_of(grants_.begin(), grants_.end(), [&](const FacilityGrant& g) {
        // Only the window is matched as a pattern; command and origin must be equal character for
        // character.
        return g.command == command && wildcard_match(g.window, window) && g.origin == origin;
    });
}

std::span<const std::string_view> granted_facility_commands() {
    return granted_commands;
}

FacilityPermissions resolve_facility_permissions(std::string_view window, std::span<const std::string> origins) {
    std::vector<FacilityGrant> grants;
    for (auto command : granted_commands)
        for (const auto& origin : origins) grants.push_back({std::string(command), std::string(window), origin});
    return FacilityPermissions(std::move(grants));
}

}  // namespace lumaro
