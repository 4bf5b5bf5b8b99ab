#include "window_process_memory.hpp"

#include <jsc/jsc.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lumaro::shell {
namespace {

// One allocator arena for every thread: the window's threads (the print agent's, GTK's, WebKit's IPC)
// allocate little and seldom at once, and each extra arena keeps its own pages resident.
constexpr int malloc_arenas = 1;
// A fixed threshold keeps the allocator from raising it after the first large free (the default
// behaviour): decompressed assets of a few hundred KiB then stay in their own mappings and go back to
// the system when WebKit has read them, instead of growing the heap for good.
constexpr int malloc_mmap_threshold = 128 * 1024;

// Only whole pages inside the block: a page it shares with other data stays mapped.
struct PageRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};
PageRange asset_pages;

}  // namespace

void limit_window_process_memory() {
    mallopt(M_ARENA_MAX, malloc_arenas);
    mallopt(M_MMAP_THRESHOLD, malloc_mmap_threshold);
    // This process's JavaScriptCore only converts the bridge's messages (WebKitGTK hands each over as a
    // JSCValue) and runs no page script, so it needs no compiler and no WebAssembly: without them its
    // context touches about 1.5 MiB less of the library. The page's own engine, in the web process,
    // keeps its options.
    jsc_options_set_boolean(JSC_OPTIONS_USE_JIT, FALSE);
    jsc_options_set_boolean("useWasm", FALSE);
}

void release_free_memory() { malloc_trim(0); }

void keep_asset_block_unmapped(std::span<const unsigned char> read_only_block) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(read_only_block.data());
    asset_pages = {(start + page - 1) / page * page, (start + read_only_block.size()) / page * page};
}

void release_asset_block() {
    // Dropping pages of a read-only file mapping loses nothing: they were never written.
    if (asset_pages.end > asset_pages.begin)
        madvise(reinterpret_cast<void*>(asset_pages.begin), asset_pages.end - asset_pages.begin, MADV_DONTNEED);
}

}  // namespace lumaro::shell
