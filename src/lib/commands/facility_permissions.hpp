// The resolved table of shell facilities that pages may call: command, window and page origin.
// Anything not in it is refused.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro {

inline constexpr std::string_view command_not_allowed = "Command {} not allowed by ACL";

// Facility commands carry a namespace ("app.version"); the application's own commands do not.
bool is_facility_command(std::string_view command);

struct FacilityGrant {
    std::string command;
    std::string window;  // window label pattern
    std::string origin;  // page origin, "scheme://host[:port]"
};

class FacilityPermissions {
public:
    FacilityPermissions() = default;
    explicit FacilityPermissions(std::vector<FacilityGrant> grants);

    bool allows(std::string_view command, std::string_view window, std::string_view origin) const;
    std::span<const FacilityGrant> grants() const { return grants_; }

private:
    std::vector<FacilityGrant> grants_;
};

// The facility commands granted to the window: core set (application information, events,
// window read-only queries and maximise toggle), the deep-link receiver's get-current and the
// opener's open-URL.
std::span<const std::string_view> granted_facility_commands();

FacilityPermissions resolve_facility_permissions(std::string_view window, std::span<const std::string> origins);

}  // namespace lumaro
