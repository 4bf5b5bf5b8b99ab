// The name one running window of a profile holds on the session bus, so a second start of the same
// profile finds it; separate profiles (other data folders) get separate names and run side by side.
#pragma once

#include <string>
#include <string_view>

namespace lumaro {

// The application identifier, then an element made of a digest of the website data folder: a valid
// application id (and bus name) whatever characters the path holds.
std::string instance_name(std::string_view identifier, std::string_view data_folder);

}  // namespace lumaro
