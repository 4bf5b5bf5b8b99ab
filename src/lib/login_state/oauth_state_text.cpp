/*
 * Checks, writes and parses the text form of the login state. Parsing trims both ends, splits the
 * rest at the first blank and checks each half, so the result is a complete login or none. One
 * UTF-8 decoder serves both the trimming and the validity check. Formatting checks nothing, so the
 * state must already be valid if the text is to parse again.
 */
#include "oauth_state_text.hpp"

#include <algorithm>
#include <charconv>

namespace lumaro {

namespace {

bool is_state_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Decodes one UTF-8 sequence at the start of text; none when it is malformed (overlong,
// surrogate, beyond U+10FFFF or cut short).
struct Decoded {
    char32_t code_point;
    std::size_t length;
};

std::optional<Decoded> decode_utf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t code_point = 0;
    // The smallest code point that needs this length; a lower result is an overlong form. The
    // bytes C0 80 decode to 0, which is below 0x80, and are refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte with no lead before it, or a byte from 0xF8 up, starts no sequence.
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits. For C2 A0 the lead leaves 0x02, and 0x02 << 6 with
        // 0x20 gives 0xA0, the no-break space.
        code_point = (code_point << 6) | (next & 0x3F);
    }
    if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{code_point, length};
}

// Unicode White_Space.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_leading_white_space(std::string_view text) {
    // Stops at the end of the text, at a malformed sequence or at the first character that is not
    // white space.
    while (auto decoded = decode_utf8(text)) {
        if (!is_white_space(decoded->code_point)) break;
        text.remove_prefix(decoded->length);
    }
    return text;
}

std::string_view trim_trailing_white_space(std::string_view text) {
    while (!text.empty()) {
        // UTF-8 decodes only forwards, so this steps back over continuation bytes to the lead
        // byte. With "x" and then E3 80 80, start goes from 3 to 1, and the three bytes are
        // removed together as U+3000.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        auto decoded = decode_utf8(text.substr(start));
        if (!decoded || !is_white_space(decoded->code_point)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::optional<std::uint64_t> parse_stored_at(std::string_view digits) {
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // With one sign taken off, only digits may remain, so "+", "++5" and "+-5" are refused.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value over 64 bits, such as 18446744073709551616, is reported as an error here and not
    // wrapped.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

bool is_valid_oauth_state(std::string_view state) {
    return state.size() >= oauth_state_min_length && state.size() <= oauth_state_max_length &&
           std::all_of(state.begin(), state.end(), is_state_char);
}

std::string format_oauth_state_file(const OAuthLoginState& login) {
    return std::to_string(login.stored_at) + ' ' + login.state;
}

std::optional<OAuthLoginState> parse_oauth_state_file(std::string_view text) {
    text = trim_trailing_white_space(trim_leading_white_space(text));
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const auto stored_at = parse_stored_at(text.substr(0, blank));
    // A second blank would land in the state, where the character check refuses it.
    const std::string_view state = text.substr(blank + 1);
    if (!stored_at || !is_valid_oauth_state(state)) return std::nullopt;
    return OAuthLoginState{std::string(state), *stored_at};
}

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        auto decoded = decode_utf8(bytes);
        if (!decoded) return false;
        bytes.remove_prefix(decoded->length);
    }
    return true;
}

}  // namespace lumaro
