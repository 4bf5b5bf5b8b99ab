/*
 * Recognises a deep link among the process arguments and holds it until a page asks for it. Both
 * the erasing of the argument and the receiver's intake decide through deep_link_from_arguments,
 * so they agree on what a link is. The receiver's mutex guards the current link and the listener.
 */
#include "deep_link.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "lib/url/url.hpp"

namespace lumaro {

std::optional<std::string> deep_link_from_arguments(std::span<const std::string_view> after_program,
                                                     std::span<const std::string> schemes) {
    if (after_program.size() != 1) return std::nullopt;
    auto url = parse_url(after_program.front());
    if (!url || std::find(schemes.begin(), schemes.end(), url->scheme) == schemes.end()) return std::nullopt;
    return url->href();
}

void erase_argument(char* argument) {
    // volatile, so the store is not dropped as dead: nothing reads the bytes afterwards.
    for (volatile char* p = argument; *p != '\0'; ++p) *p = '\0';
}

std::vector<std::string> capture_process_arguments(int argc, char** argv, std::span<const std::string> schemes) {
    if (argc < 1 || argv == nullptr) return {};
    std::vector<std::string> arguments(argv, argv + argc);
    // These views point into the copied strings, not into argv, so the copy returned below keeps
    // the link after the erase.
    std::vector<std::string_view> after_program(arguments.begin() + 1, arguments.end());
    // A link is found only when exactly one argument follows the program path, so argv[1] exists
    // here.
    if (deep_link_from_arguments(after_program, schemes)) erase_argument(argv[1]);
    return arguments;
}

void DeepLinkReceiver::set_new_link_listener(NewLinkListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void DeepLinkReceiver::take_from_arguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return;
    std::vector<std::string_view> after_program(arguments.begin() + 1, arguments.end());
    auto link = deep_link_from_arguments(after_program, schemes_);
    if (!link) return;
    std::vector<std::string> urls{*link};
    NewLinkListener listener;
    {
        std::lock_guard lock(mutex_);
        current_ = urls;
        listener = listener_;
    }
    // Called on a copy and after the lock is released, so a listener may call take_current or set
    // a new listener without deadlock.
    if (listener) listener(urls);
}

std::optional<std::vector<std::string>> DeepLinkReceiver::take_current() {
    std::lock_guard lock(mutex_);
    return std::exchange(current_, std::nullopt);
}

}  // namespace lumaro
