// Memory settings of the window process itself, made before its first thread and JavaScript context.
#pragma once

namespace lumaro::shell {

// Call first in the process: the allocator's settings only hold for threads started after them, and
// JavaScriptCore reads its options once, when the first context is made.
void limit_window_process_memory();

// Hands the allocator's free pages back to the system: worth it once a page has loaded, when the
// decompressed assets it read are freed.
void release_free_memory();

}  // namespace lumaro::shell
