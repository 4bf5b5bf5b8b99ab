#include "url_opener.hpp"

#include "url.hpp"

namespace lumaro {

Result<Done> UrlOpener::open(std::string_view text) const {
    auto url = parse_url(text);
    if (!url || !scope_.allows(text)) return fill_message(not_allowed_to_open_url, text);
    // The handler gets the URL as it was parsed here, so it cannot read it differently.
    return launcher_(url->href());
}

}  // namespace lumaro
