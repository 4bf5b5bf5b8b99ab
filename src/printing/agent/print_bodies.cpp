/*
 * Turns a connect or print body into optional fields in one pass over the JSON parser's events.
 * Each parse function gives read_body its field table; BodyReader follows the nesting depth and
 * the current field, fills one FieldValue per table entry and stops the parser at the first
 * breach. The values are then taken out by index, so a table's order is both the element order of
 * the array form and what the parse functions index by. A missing object key and a null both end
 * as an empty optional.
 */
#include "print_bodies.hpp"

#include <array>
#include <span>

#include <nlohmann/json.hpp>

namespace lumaro::print {

namespace {

using nlohmann::json;

enum class FieldType { text, bytes };

struct FieldSpec {
    std::string_view key;
    FieldType type;
};

// A null leaves both optionals empty yet still counts as given, hence the separate flag:
// {"printerId":null,"printerId":"a"} is refused as a repeated key.
struct FieldValue {
    bool seen = false;
    std::optional<std::string> text;
    std::optional<std::vector<std::uint8_t>> bytes;
};

constexpr std::array connect_fields{FieldSpec{"printerId", FieldType::text}};
constexpr std::array print_fields{FieldSpec{"printerId", FieldType::text}, FieldSpec{"data", FieldType::bytes}};

// Checks the shape while the events arrive, so that repeated keys and the nesting depth are
// seen before any tree exists. Returning false stops the parser; the body is then invalid.
class BodyReader {
public:
    explicit BodyReader(std::span<const FieldSpec> fields) : fields_(fields), values_(fields.size()) {}

    std::vector<FieldValue> take_values() { return std::move(values_); }

    bool null() { return scalar(Kind::null); }
    bool boolean(bool) { return scalar(Kind::other); }
    bool number_integer(json::number_integer_t value) { return number(value >= 0 && value <= 255, value); }
    // The mask only keeps the cast in range. 256 would turn into 0, but is_byte is already false,
    // so a byte array refuses it, and outside one the value is not used.
    bool number_unsigned(json::number_unsigned_t value) { return number(value <= 255, static_cast<json::number_integer_t>(value & 0xFF)); }
    // A fraction or exponent makes a number arrive here, so 1.0 is refused in a byte array
    // although it equals a whole number.
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(Kind::other); }
    bool binary(json::binary_t&) { return false; }

    bool string(json::string_t& value) {
        if (!begin_value(Kind::text)) return false;
        if (depth_ == 1 && target_ != ignored) values_[target_].text = std::move(value);
        end_scalar();
        return true;
    }

    bool start_object(std::size_t) { return open(top_object); }
    bool start_array(std::size_t) { return open(top_array); }

    bool key(json::string_t& name) {
        if (depth_ != 1) return true;
        // An unknown key leaves the target ignored: its value is skipped whatever its type, and
        // the key may repeat.
        target_ = ignored;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].key != name) continue;
            if (values_[i].seen) return false;
            target_ = static_cast<int>(i);
        }
        return true;
    }

    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Kind { null, text, container, other };
    static constexpr int ignored = -1;
    static constexpr int top_object = 1;
    static constexpr int top_array = 2;

    // A value (scalar or the start of a container) that begins at the current depth.
    bool begin_value(Kind kind) {
        // The outermost value must be an object or array; a bare null, text or number is no body.
        if (depth_ == 0) return kind == Kind::container;
        if (depth_ == 1) {
            // In array form the position selects the field, so a third element in a print body is
            // refused as soon as it starts.
            if (top_ == top_array) {
                if (next_element_ >= fields_.size()) return false;
                target_ = static_cast<int>(next_element_++);
            }
            if (target_ == ignored) return true;
            FieldValue& field = values_[target_];
            field.seen = true;
            if (kind == Kind::null) return true;
            if (fields_[target_].type == FieldType::text) return kind == Kind::text;
            return kind == Kind::container;  // the byte array itself
        }
        if (in_bytes_ && depth_ == 2) return false;  // only numbers may stand in a byte array
        return true;
    }

    bool scalar(Kind kind) {
        if (!begin_value(kind)) return false;
        end_scalar();
        return true;
    }

    void end_scalar() {
        if (depth_ == 1 && top_ == top_object) target_ = ignored;
    }

    bool number(bool is_byte, json::number_integer_t value) {
        // Numbers inside the byte array must be handled before scalar(), because begin_value
        // refuses every value that starts at this depth.
        if (in_bytes_ && depth_ == 2) {
            if (!is_byte) return false;
            values_[bytes_field_].bytes->push_back(static_cast<std::uint8_t>(value));
            return true;
        }
        return scalar(Kind::other);
    }

    bool open(int container) {
        if (!begin_value(Kind::container)) return false;
        if (depth_ == 0) {
            top_ = container;
        } else if (depth_ == 1 && target_ != ignored) {
            // Only a bytes field accepts a container, and only an array.
            if (container != top_array) return false;
            in_bytes_ = true;
            bytes_field_ = target_;
            values_[target_].bytes.emplace();
        }
        ++depth_;
        // With the limit at 128, the 127th nested container still passes; the 128th brings depth_
        // to 128 and stops the parser.
        return depth_ < body_nesting_limit;
    }

    bool close() {
        --depth_;
        if (depth_ == 1) {
            in_bytes_ = false;
            if (top_ == top_object) target_ = ignored;
        }
        // The array form must supply every field: ["a"] as a print body ends with next_element_ at
        // 1 against 2 fields and is invalid, while the object form may leave keys out, even as {}.
        if (depth_ == 0 && top_ == top_array) return next_element_ == fields_.size();
        return true;
    }

    std::span<const FieldSpec> fields_;
    std::vector<FieldValue> values_;
    std::size_t depth_ = 0;
    int top_ = 0;
    int target_ = ignored;
    std::size_t next_element_ = 0;
    bool in_bytes_ = false;
    int bytes_field_ = ignored;
};

std::optional<std::vector<FieldValue>> read_body(std::string_view body, std::span<const FieldSpec> fields) {
    // The JSON library skips a byte order mark and stops at a NUL byte; JSON text has neither.
    if (body.starts_with("\xEF\xBB\xBF") || body.find('\0') != std::string_view::npos) return std::nullopt;
    BodyReader reader(fields);
    // The two flags make the parser refuse anything but white space after the value, and refuse
    // comments.
    if (!json::sax_parse(body.begin(), body.end(), &reader, json::input_format_t::json, true, false)) {
        return std::nullopt;
    }
    return reader.take_values();
}

}  // namespace

std::optional<ConnectBody> parse_connect_body(std::string_view body) {
    auto values = read_body(body, connect_fields);
    if (!values) return std::nullopt;
    return ConnectBody{std::move((*values)[0].text)};
}

std::optional<PrintBody> parse_print_body(std::string_view body) {
    auto values = read_body(body, print_fields);
    if (!values) return std::nullopt;
    return PrintBody{std::move((*values)[0].text), std::move((*values)[1].bytes)};
}

}  // namespace lumaro::print
