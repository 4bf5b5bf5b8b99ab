#include "lib/profile/private_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace lumaro {
namespace {

namespace fs = std::filesystem;

unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("private-folder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(PrivateFolderTest, CreatesTheFolderAndItsMissingParentsOwnerOnly) {
    const mode_t old_mask = ::umask(022);
    const fs::path folder = root_ / "share" / "studio.tesk.lumaro";
    const auto made = make_private_folder(folder);
    ::umask(old_mask);
    ASSERT_FALSE(failed(made)) << failure_text(made);
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(folder.parent_path()), 0700u);
}

TEST_F(PrivateFolderTest, NarrowsAFolderAnEarlierRunLeftOpen) {
    const fs::path folder = root_ / "studio.tesk.lumaro";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0755));
    std::ofstream(folder / "cookies.sqlite") << "x";
    ASSERT_FALSE(failed(make_private_folder(folder)));
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_TRUE(fs::exists(folder / "cookies.sqlite"));  // what it holds stays
}

TEST_F(PrivateFolderTest, AFileInTheWayIsAFailure) {
    const fs::path file = root_ / "studio.tesk.lumaro";
    std::ofstream(file) << "x";
    const auto made = make_private_folder(file);
    ASSERT_TRUE(failed(made));
    EXPECT_NE(failure_text(made).find("studio.tesk.lumaro"), std::string::npos);
}

}  // namespace
}  // namespace lumaro
