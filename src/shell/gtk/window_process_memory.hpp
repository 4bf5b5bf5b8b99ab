// Memory settings of the window process itself, made before its first thread and JavaScript context.
#pragma once

namespace lumaro::shell {

// Call first in the process: the allocator's settings only hold for threads started after them, and
// JavaScriptCore reads its options once, when the first context is made.
void limit_window_process_memory();

}  // namespace lumaro::shell
