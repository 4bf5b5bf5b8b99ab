// Printing from the page: window.print() opens WebKitGTK's own GTK print dialog for the page. Test builds
// add one hook: when LUMARO_TEST_PRINT_FILE names a file, the page prints there as PDF without a dialog.
#pragma once

#include <webkit2/webkit2.h>

namespace lumaro::shell {

#ifdef LUMARO_TEST_BUILD
// The PDF is written beside the named file and renamed to it once the print has finished, so a file
// that exists is complete; a failed print leaves the error text in "<file>.error" instead.
void connect_test_print_target(WebKitWebView* view);
#else
inline void connect_test_print_target(WebKitWebView*) {}
#endif

}  // namespace lumaro::shell
