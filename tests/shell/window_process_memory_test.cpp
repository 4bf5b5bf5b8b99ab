// Letting go of the asset block's pages: which pages go, and that a file's pages come back unchanged.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/gtk/window_process_memory.hpp"

namespace lumaro::shell {
namespace {

const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

unsigned char pattern(std::size_t i) { return static_cast<unsigned char>(i * 7 + 1); }

// Anonymous pages show what was let go: they read back as zeros, where a file's pages read back as
// the file. Only pages wholly inside the block may go; the data it shares a page with stays.
TEST(AssetBlockRelease, LetsGoOfWholePagesInsideTheBlockOnly) {
    struct Case {
        const char* what;
        std::size_t begin;  // block bounds in bytes from the start of four pages
        std::size_t end;
        std::size_t first_released;  // released pages [first, last)
        std::size_t last_released;
    };
    const Case cases[] = {
        {"block from mid page to mid page", page / 2, 3 * page + page / 2, 1, 3},
        {"block on page bounds", page, 3 * page, 1, 3},
        {"block starting on a bound, ending mid page", 0, 2 * page + 1, 0, 2},
        {"block within one page", page + 10, 2 * page - 10, 0, 0},
        {"empty block", page, page, 0, 0},
    };
    for (const auto& c : cases) {
        const std::size_t size = 4 * page;
        auto* pages = static_cast<unsigned char*>(
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(pages, MAP_FAILED);
        for (std::size_t i = 0; i < size; ++i) pages[i] = pattern(i);
        keep_asset_block_unmapped({pages + c.begin, c.end - c.begin});
        release_asset_block();
        for (std::size_t i = 0; i < size; ++i) {
            const bool released = i >= c.first_released * page && i < c.last_released * page;
            if (pages[i] != (released ? 0 : pattern(i))) {
                ADD_FAILURE() << c.what << ": byte " << i << " of page " << i / page
                              << (released ? " should have been let go" : " should have stayed");
                break;
            }
        }
        munmap(pages, size);
    }
    keep_asset_block_unmapped({});
}

TEST(AssetBlockRelease, ReadOnlyFilePagesReadBackUnchanged) {
    const std::size_t size = 3 * page;
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = pattern(i);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, size, file), size);
    ASSERT_EQ(std::fflush(file), 0);
    auto* block = static_cast<const unsigned char*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0));
    ASSERT_NE(block, MAP_FAILED);
    keep_asset_block_unmapped({block, size});
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(std::vector<unsigned char>(block, block + size), bytes) << "read " << round + 1;
        release_asset_block();
    }
    keep_asset_block_unmapped({});
    munmap(const_cast<unsigned char*>(block), size);
    std::fclose(file);
}

}  // namespace
}  // namespace lumaro::shell
