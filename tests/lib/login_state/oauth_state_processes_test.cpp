// The process-wide store hands a login state from one process to the next through the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/temp_dir.hpp"
#include "lib/login_state/oauth_state_store.hpp"

namespace lumaro {
namespace {

TEST(OAuthStateProcesses, StateStoredByOneProcessIsPeekedByTheNext) {
    testing::TempDir config;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied now, since the setenv below can make the pointer from getenv invalid.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const std::string state = "Zq9-" + std::string(40, 'k');

    // The child works on its own copy of memory, so what it stores can reach the parent through
    // the file alone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // store returns an error text or nothing, so exit code 0 means success. _exit skips
    // destructors, which leaves the temporary folder to the parent.
    if (child == 0) _exit(store_oauth_state(state) ? 1 : 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The parent has stored nothing itself, so this answer must come from the file.
    EXPECT_EQ(peek_oauth_state(), state);
    clear_oauth_state();
    EXPECT_EQ(peek_oauth_state(), std::nullopt);

    saved ? ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace lumaro
