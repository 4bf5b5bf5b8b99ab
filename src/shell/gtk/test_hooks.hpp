// Hooks that only a test build (LUMARO_TEST_BUILD) acts on: the WebDriver automation mode of the
// window and the recording URL opener. A release build compiles each to its plain behaviour: no
// option is taken from the arguments, automation is never allowed, URLs go to the system.
#pragma once

#include <string_view>
#include <vector>

#include <webkit2/webkit2.h>

#include "shell/shell.hpp"

namespace lumaro::shell {

// WebKitWebDriver starts the browser with this option.
inline constexpr std::string_view automation_flag = "--automation";
// A file that the recording opener appends each URL to, one a line, instead of launching it.
inline constexpr const char* opened_urls_variable = "LUMARO_TEST_OPENED_URLS";

// Test builds: removes every automation flag from `arguments` (program path first) and answers
// whether there was one, so the deep-link intake sees the arguments as a release build would.
// Release builds: false, `arguments` untouched.
bool take_automation_flag(std::vector<char*>& arguments);

// Test builds with LUMARO_TEST_OPENED_URLS set: the recording opener. Otherwise `system`.
UrlLauncher test_url_launcher_or(UrlLauncher system);

// Test builds: allows automation on `context`; an automation session that asks for a web view
// gets `view` (which must have been created as controlled by automation), and a request of the
// session to close it destroys `window`, which ends the process as closing it by hand does.
void serve_automation(WebKitWebContext* context, WebKitWebView* view, GtkWindow* window);

}  // namespace lumaro::shell
