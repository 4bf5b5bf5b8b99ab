/*
 * Uses a GApplication registered on the session bus to decide which process keeps the window. The
 * constructor settles the role: it stays `alone` if the name is invalid or registration fails, the
 * first owner listens for command lines, and a later process forwards its own and waits for the
 * answer. The owner doesn't run the GApplication; forwarded arguments arrive through the default
 * main context, so the window's loop has to be running.
 */
#include "single_instance.hpp"

#include <iostream>

namespace lumaro::shell {

SingleInstance::SingleInstance(const std::string& name, const std::vector<std::string>& arguments,
                               LaterStart on_later_start)
    : on_later_start_(std::move(on_later_start)) {
    if (!g_application_id_is_valid(name.c_str())) {
        std::cerr << "no single instance: invalid application id " << name << '\n';
        return;
    }
    application_ = g_application_new(name.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
    GError* error = nullptr;
    if (!g_application_register(application_, nullptr, &error)) {
        std::cerr << "no single instance: " << (error ? error->message : "the session bus refused the name") << '\n';
        g_clear_error(&error);
        return;
    }
    if (!g_application_get_is_remote(application_)) {
        role_ = Role::first;
        // The handler keeps `this`, so the object must stay at its address while starts can
        // arrive; copying is deleted.
        g_signal_connect(application_, "command-line", G_CALLBACK(on_command_line), this);
        return;
    }
    // The running window answers with its status once it has taken the arguments.
    std::vector<std::string> copies = arguments;
    // GApplication wants mutable char pointers, so these point into `copies`, which must not
    // change until the run returns. The closing null isn't counted in the size passed.
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    (void)g_application_run(application_, static_cast<int>(copies.size()), argv.data());
    role_ = Role::handed_over;
}

SingleInstance::~SingleInstance() {
    if (application_) g_object_unref(application_);
}

// A later start of the same profile, on the main loop of the running window.
gint SingleInstance::on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer self) {
    gint argc = 0;
    // The array belongs to this function: its strings are copied before it is freed.
    gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
    std::vector<std::string> arguments(argv, argv + argc);
    g_strfreev(argv);
    static_cast<SingleInstance*>(self)->on_later_start_(arguments);
    // Becomes the exit status reported to the forwarding process, which is waiting for it.
    return 0;
}

}  // namespace lumaro::shell
