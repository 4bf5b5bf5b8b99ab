// Deleting the state file only while it is the file that was read.
#include "lib/login_state/state_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace lumaro {
namespace {

TEST(StateFile, DeletesOnlyTheFileThatWasRead) {
    testing::TempDir folder;
    const auto path = folder.path() / "oauth-state.txt";
    std::ofstream(path) << "1 old";
    const auto read = read_small_regular_file(path, 64);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, "1 old");

    // Another process replaced the file after it was read: the new one stays.
    ASSERT_FALSE(replace_file_atomically(path, "2 new"));
    remove_file_if_same(path, read->identity);
    EXPECT_TRUE(std::filesystem::exists(path));

    const auto reread = read_small_regular_file(path, 64);
    ASSERT_TRUE(reread);
    remove_file_if_same(path, reread->identity);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(StateFile, ReadsUpToTheLimitAndNoFurther) {
    testing::TempDir folder;
    const auto path = folder.path() / "state";
    std::ofstream(path) << std::string(64, 'x');
    EXPECT_TRUE(read_small_regular_file(path, 64));
    EXPECT_FALSE(read_small_regular_file(path, 63));
    EXPECT_FALSE(read_small_regular_file(folder.path(), 64));  // a folder
    EXPECT_FALSE(read_small_regular_file(folder.path() / "missing", 64));
}

}  // namespace
}  // namespace lumaro
