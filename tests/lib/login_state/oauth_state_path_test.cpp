/*
 * Checks where the login state file lives and that its folder is made ready. The config folder
 * comes from the environment, a private subfolder is created below it, and the result is a path,
 * or none when the folder cannot be made. The tests change environment variables that the whole
 * process shares, so each change is undone by a scoped object.
 */
#include "lib/login_state/oauth_state_path.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "support/temp_dir.hpp"

namespace lumaro {
namespace {

// Sets or unsets an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied because setenv may overwrite the text getenv points to. The name is
    // kept as a bare pointer and must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left empty.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(OAuthStatePath, ConfigFolderComesFromXdgThenHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(user_config_dir(), std::filesystem::path("/srv/config"));
    }
    // Empty counts as not set, so the folder falls back to .config under HOME.
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", "/home/kasir");
    EXPECT_EQ(user_config_dir(), std::filesystem::path("/home/kasir/.config"));
}

TEST(OAuthStatePath, CreatesThePrivateFolderAndMissingParents) {
    testing::TempDir base;
    // Neither level exists yet, so the parents have to be created too.
    const auto config_dir = base.path() / "missing" / "config";
    ScopedEnv xdg("XDG_CONFIG_HOME", config_dir.c_str());
    const auto path = oauth_state_path();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, config_dir / "studio.tesk.lumaro" / "oauth-state.txt");
    struct stat info {};
    ASSERT_EQ(::stat(path->parent_path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Just the owner may list, enter or change the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(oauth_state_path(), path);  // an existing folder is fine
}

TEST(OAuthStatePath, NoneWhenTheFolderCannotBeCreated) {
    testing::TempDir base;
    // The temporary stream closes at the end of the statement, so the file is on disk for the next
    // line.
    std::ofstream(base.path() / "file") << "x";
    EXPECT_EQ(oauth_state_path_in(base.path() / "file"), std::nullopt);
    // Here the parent is fine, but a regular file already has the folder's own name.
    std::ofstream(base.path() / "studio.tesk.lumaro") << "x";
    EXPECT_EQ(oauth_state_path_in(base.path()), std::nullopt);
}

}  // namespace
}  // namespace lumaro
