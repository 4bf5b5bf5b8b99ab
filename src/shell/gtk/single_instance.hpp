// One window per profile: the first start holds the profile's name on the session bus; a later start
// hands its arguments to that window and ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gio/gio.h>

namespace lumaro::shell {

class SingleInstance {
public:
    using LaterStart = std::function<void(const std::vector<std::string>& arguments)>;

    enum class Role {
        first,        // this process runs the window; later starts reach `on_later_start`
        handed_over,  // a running window took the arguments: end with status 0
        alone,        // no session bus (or the name was refused): run without the guarantee
    };

    // `arguments` are the process arguments, program path first.
    SingleInstance(const std::string& name, const std::vector<std::string>& arguments, LaterStart on_later_start);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

private:
    static gint on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer self);

    GApplication* application_ = nullptr;
    LaterStart on_later_start_;
    Role role_ = Role::alone;
};

}  // namespace lumaro::shell
