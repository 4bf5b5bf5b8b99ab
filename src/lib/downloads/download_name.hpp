// Where a download from the page is saved: the user's download folder, under the file name the
// page gave, never outside that folder and never over an existing file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumaro {

// The page's suggested name reduced to one plain file name.
std::string download_file_name(std::string_view suggested);

// `folder`/`name`, or `name (2)`, `name (3)`, ... before the extension when that file exists.
std::string free_download_path(const std::string& folder, const std::string& name,
                               const std::function<bool(const std::string&)>& exists);

}  // namespace lumaro
