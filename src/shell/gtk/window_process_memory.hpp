// Memory settings of the window process itself, made before its first thread and JavaScript context.
#pragma once

#include <span>

namespace lumaro::shell {

// Call first in the process: the allocator's settings only hold for threads started after them, and
// JavaScriptCore reads its options once, when the first context is made.
void limit_window_process_memory();

// Hands the allocator's free pages back to the system: worth it once a page has loaded, when the
// decompressed assets it read are freed.
void release_free_memory();

// Names the executable's block of compressed assets, mapped read-only from its file (never written,
// so never copied), whose pages release_asset_block lets go of.
void keep_asset_block_unmapped(std::span<const unsigned char> read_only_block);

// Drops the process's mapping of the block's pages, once an asset has been expanded from them: the
// file's copy stays in the page cache, and the next asset read maps the pages it needs again, as
// they were. Nothing before a block is named.
void release_asset_block();

}  // namespace lumaro::shell
