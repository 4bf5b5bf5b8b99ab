/*
 * Checks how the JSON bodies of the connect and print calls are turned into typed values. Each
 * table row gives a raw body and the exact result expected from parse_connect_body or
 * parse_print_body, with no value where the body must be refused. Both parsers take an object with
 * named keys or a positional array, and both refuse bad syntax and nesting that is too deep. A
 * last test sends all 256 byte values through the print parser.
 */
#include "printing/agent/print_bodies.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumaro::print {
namespace {

// Builds brackets that open and close again, so 2 gives [[]]. The object around them in the depth
// rows is one more level: 126 here makes a body 127 deep, the deepest accepted, and 127 makes 128,
// which is refused.
std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

using Bytes = std::vector<std::uint8_t>;

struct ConnectCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique within the table and hold only ASCII letters, digits and underscores.
    std::string name;
    std::string body;
    // No value means the body is refused. That differs from an empty ConnectBody, which is a valid
    // body that names no printer, as with {} or a null id.
    std::optional<ConnectBody> expected;
};

class ConnectBodyTest : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectBodyTest, Parses) { EXPECT_EQ(parse_connect_body(GetParam().body), GetParam().expected); }

// Unknown keys are skipped whatever their type and may even repeat, but a second printerId is
// refused, also when the first was null. The depth limit covers skipped values too, whether they
// come before or after the id. Only JSON white space may surround the value: a form feed, a NUL or
// a byte order mark gets the body refused. The NUL rows append the byte to a std::string, since a
// plain literal would be cut at it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ConnectBodyTest,
    ::testing::Values(
        ConnectCase{"object", R"({"printerId":"COM5"})", ConnectBody{"COM5"}},
        ConnectCase{"object_null", R"({"printerId":null})", ConnectBody{}},
        ConnectCase{"object_missing", R"({})", ConnectBody{}},
        ConnectCase{"extra_keys_of_any_type", R"({"a":[1,{"b":2.5}],"printerId":"COM5","c":null,"c":1})", ConnectBody{"COM5"}},
        ConnectCase{"escaped_key", R"({"printer\u0049d":"COM\u0035"})", ConnectBody{"COM5"}},
        ConnectCase{"white_space_around", " \t\r\n{\"printerId\" : \"COM5\"}\n\r\t ", ConnectBody{"COM5"}},
        ConnectCase{"array", R"(["COM5"])", ConnectBody{"COM5"}},
        ConnectCase{"array_null", R"([null])", ConnectBody{}},
        ConnectCase{"empty_array", R"([])", std::nullopt},
        ConnectCase{"array_too_long", R"(["COM5","COM6"])", std::nullopt},
        ConnectCase{"repeated_key", R"({"printerId":"COM5","printerId":"COM6"})", std::nullopt},
        ConnectCase{"repeated_key_null_first", R"({"printerId":null,"printerId":"COM6"})", std::nullopt},
        ConnectCase{"number_id", R"({"printerId":5})", std::nullopt},
        ConnectCase{"object_id", R"({"printerId":{"id":"COM5"}})", std::nullopt},
        ConnectCase{"array_id", R"({"printerId":["COM5"]})", std::nullopt},
        ConnectCase{"top_level_string", R"("COM5")", std::nullopt},
        ConnectCase{"top_level_null", R"(null)", std::nullopt},
        ConnectCase{"empty", "", std::nullopt},
        ConnectCase{"only_space", "  ", std::nullopt},
        ConnectCase{"two_values", R"({"printerId":"COM5"} {})", std::nullopt},
        ConnectCase{"trailing_garbage", R"({"printerId":"COM5"}x)", std::nullopt},
        ConnectCase{"trailing_nul", std::string(R"({"printerId":"COM5"})") + '\0', std::nullopt},
        ConnectCase{"nul_then_garbage", std::string(R"({"printerId":"COM5"})") + std::string(1, '\0') + "]]", std::nullopt},
        ConnectCase{"trailing_form_feed", "{\"printerId\":\"COM5\"}\f", std::nullopt},
        ConnectCase{"byte_order_mark", "\xEF\xBB\xBF{\"printerId\":\"COM5\"}", std::nullopt},
        ConnectCase{"comment", R"({"printerId":"COM5"} // x)", std::nullopt},
        ConnectCase{"unfinished", R"({"printerId":"COM5")", std::nullopt},
        ConnectCase{"invalid_utf8", "{\"printerId\":\"\xFF\"}", std::nullopt},
        ConnectCase{"depth_127_accepted", R"({"printerId":"COM5","x":)" + nested_arrays(126) + "}", ConnectBody{"COM5"}},
        ConnectCase{"depth_128_refused", R"({"printerId":"COM5","x":)" + nested_arrays(127) + "}", std::nullopt},
        ConnectCase{"depth_128_after_the_id", R"({"x":)" + nested_arrays(127) + R"(,"printerId":"COM5"})", std::nullopt}),
    [](const auto& info) { return info.param.name; });

struct PrintCase {
    std::string name;
    std::string body;
    std::optional<PrintBody> expected;
};

class PrintBodyTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintBodyTest, Parses) { EXPECT_EQ(parse_print_body(GetParam().body), GetParam().expected); }

// A data element must be written as a whole number from 0 to 255. The spelling counts as well as
// the value: 1.0 and 1e2 are refused, while -0 is read as 0. One bad element refuses the whole
// body, so no shortened data comes back. The array form needs exactly two elements, id first and
// data second, and either may be null.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrintBodyTest,
    ::testing::Values(
        PrintCase{"object", R"({"printerId":"COM5","data":[27,64,0,255]})", PrintBody{"COM5", Bytes{27, 64, 0, 255}}},
        PrintCase{"only_data", R"({"data":[1,2]})", PrintBody{std::nullopt, Bytes{1, 2}}},
        PrintCase{"nulls", R"({"printerId":null,"data":null})", PrintBody{}},
        PrintCase{"empty_data", R"({"data":[]})", PrintBody{std::nullopt, Bytes{}}},
        PrintCase{"negative_zero", R"({"data":[-0]})", PrintBody{std::nullopt, Bytes{0}}},
        PrintCase{"extra_keys", R"({"x":[[1.5]],"data":[9],"y":{"data":"no"}})", PrintBody{std::nullopt, Bytes{9}}},
        PrintCase{"array", R"(["COM5",[10,13]])", PrintBody{"COM5", Bytes{10, 13}}},
        PrintCase{"array_nulls", R"([null,null])", PrintBody{}},
        PrintCase{"array_one_element", R"(["COM5"])", std::nullopt},
        PrintCase{"array_three_elements", R"(["COM5",[1],null])", std::nullopt},
        PrintCase{"array_swapped", R"([[1],"COM5"])", std::nullopt},
        PrintCase{"byte_256", R"({"data":[256]})", std::nullopt},
        PrintCase{"byte_negative", R"({"data":[-1]})", std::nullopt},
        PrintCase{"byte_fraction", R"({"data":[1.5]})", std::nullopt},
        PrintCase{"byte_float_form", R"({"data":[1.0]})", std::nullopt},
        PrintCase{"byte_exponent", R"({"data":[1e2]})", std::nullopt},
        PrintCase{"byte_text", R"({"data":["1"]})", std::nullopt},
        PrintCase{"byte_null", R"({"data":[null]})", std::nullopt},
        PrintCase{"byte_nested", R"({"data":[[1]]})", std::nullopt},
        PrintCase{"huge_integer", R"({"data":[18446744073709551616]})", std::nullopt},
        PrintCase{"data_text", R"({"data":"AQI="})", std::nullopt},
        PrintCase{"data_object", R"({"data":{"0":1}})", std::nullopt},
        PrintCase{"repeated_data", R"({"data":[1],"data":[2]})", std::nullopt},
        PrintCase{"repeated_id", R"({"printerId":"A","data":[1],"printerId":"B"})", std::nullopt},
        PrintCase{"id_bool", R"({"printerId":true,"data":[1]})", std::nullopt},
        PrintCase{"not_json", "hello", std::nullopt},
        PrintCase{"depth_127_accepted", R"({"data":[1],"x":)" + nested_arrays(126) + "}", PrintBody{std::nullopt, Bytes{1}}},
        PrintCase{"depth_128_refused", R"({"data":[1],"x":)" + nested_arrays(127) + "}", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Values run from 255 down to 0, so no element equals its own index (255 - i is never i for a
// whole number). A result that was sorted or filled with positions would fail.
TEST(PrintBody, ReadsEveryByteValueInOrder) {
    std::string body = R"({"data":[)";
    Bytes expected;
    for (int i = 0; i < 256; ++i) {
        // The comma goes before each number but the first, giving 255,254 and so on; a comma left
        // at the end would not be valid JSON.
        body += (i ? "," : "") + std::to_string(255 - i);
        expected.push_back(static_cast<std::uint8_t>(255 - i));
    }
    body += "]}";
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the comma inside them.
    EXPECT_EQ(parse_print_body(body), (PrintBody{std::nullopt, expected}));
}

}  // namespace
}  // namespace lumaro::print
