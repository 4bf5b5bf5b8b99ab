#pragma once

#include <string_view>

namespace lumaro {

// True when `text` matches `pattern` as a whole, `*` standing for any run of characters.
bool wildcard_match(std::string_view pattern, std::string_view text);

}  // namespace lumaro
