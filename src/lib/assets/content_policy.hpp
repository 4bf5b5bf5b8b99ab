// The content policy the shell serves its documents with: only the application's own scripts (and
// its documents' inline scripts, by hash) run, and the page reaches only the services it uses. A
// script injected into the app's origin could otherwise call the credential commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumaro {

// The text of each inline <script> (one without src) of an HTML document, in order.
std::vector<std::string> inline_scripts(std::string_view html);

// The policy for a document whose inline scripts have these digests (SHA-256, base64).
std::string content_policy(const std::vector<std::string>& script_digests);

}  // namespace lumaro
