// Deep-link intake: a `lumaro:` URL handed to the executable as its only argument becomes the
// current link, which the first page to ask reads through the get-current facility; later pages
// (the sign-in page opened again after a sign-out) find none, so an old sign-in is never replayed.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro {

// The link among the arguments after the program path: only when there is exactly one, it
// parses as a URL and its scheme is one of `schemes`. Answers the URL as the URL rules write it.
std::optional<std::string> deep_link_from_arguments(std::span<const std::string_view> after_program,
                                                     std::span<const std::string> schemes);

// Blanks an argument in the process's own argument memory, so the command line that other local
// users can list no longer shows what it carried (a sign-in link holds a session token).
void erase_argument(char* argument);

// Copies the process arguments and erases the one that is a deep link of `schemes`, at once,
// before anything else can list the command line.
std::vector<std::string> capture_process_arguments(int argc, char** argv, std::span<const std::string> schemes);

inline constexpr std::string_view new_link_event = "deep-link://new-url";

class DeepLinkReceiver {
public:
    using NewLinkListener = std::function<void(const std::vector<std::string>& urls)>;

    explicit DeepLinkReceiver(std::vector<std::string> schemes) : schemes_(std::move(schemes)) {}

    void set_new_link_listener(NewLinkListener listener);
    // The intake: `arguments` are the process arguments, the program path first.
    void take_from_arguments(const std::vector<std::string>& arguments);
    // The current link, handed out once: the receiver forgets it as it answers.
    std::optional<std::vector<std::string>> take_current();

private:
    std::vector<std::string> schemes_;
    mutable std::mutex mutex_;
    std::optional<std::vector<std::string>> current_;
    NewLinkListener listener_;
};

}  // namespace lumaro
