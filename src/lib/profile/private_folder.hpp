// The application's own folders (website data, cache): readable by their owner alone.
#pragma once

#include <string>

#include "common/result.hpp"

namespace lumaro {

// Owner only: cookies, IndexedDB and the cache of a signed-in shop stay out of other local users'
// reach even where the home folder can be walked through.
inline constexpr unsigned private_folder_mode = 0700;

// Creates `path` (and missing parents) with private_folder_mode, or narrows an existing folder to
// it; called before WebKit first writes there. A failure is the system's text.
Result<Done> make_private_folder(const std::string& path);

}  // namespace lumaro
