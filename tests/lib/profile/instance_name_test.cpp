#include "lib/profile/instance_name.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace lumaro {
namespace {

TEST(InstanceName, OnePerDataFolder) {
    const std::string home = instance_name("studio.tesk.lumaro", "/home/sari/.local/share/studio.tesk.lumaro");
    EXPECT_EQ(home, instance_name("studio.tesk.lumaro", "/home/sari/.local/share/studio.tesk.lumaro/"));
    EXPECT_NE(home, instance_name("studio.tesk.lumaro", "/tmp/test-1/data/studio.tesk.lumaro"));
    EXPECT_NE(home, instance_name("studio.tesk.lumaro", "/home/budi/.local/share/studio.tesk.lumaro"));
}

// GLib refuses an application id outside these rules, and then there is no single instance at all.
TEST(InstanceName, IsAValidApplicationIdWhateverThePath) {
    const std::regex element("[A-Za-z_][A-Za-z0-9_]*");
    for (const char* folder : {"/home/sari/.local/share/x", "/tmp/dir with spaces/ü/é", "", "/"}) {
        const std::string name = instance_name("studio.tesk.lumaro", folder);
        EXPECT_TRUE(name.starts_with("studio.tesk.lumaro.")) << name;
        EXPECT_TRUE(std::regex_match(name.substr(name.rfind('.') + 1), element)) << name;
        EXPECT_LE(name.size(), 255u);
    }
}

}  // namespace
}  // namespace lumaro
