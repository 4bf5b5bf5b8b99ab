// Reading the page's command message into a name and a payload.
#include "lib/commands/command_message.hpp"

#include <gtest/gtest.h>

namespace lumaro {
namespace {

using nlohmann::json;

// One text to decode and what must come out of it. Rows without a command leave payload as {},
// since the test returns before comparing it.
struct MessageCase {
    std::string name;
    std::string text;
    std::optional<std::string> command;  // none: refused as an invalid call
    // Compared as a variant, so the kind counts as well as the content: a byte list left as a JSON
    // array would not equal RawBytes with the same numbers.
    std::variant<json, RawBytes> payload;
};

class CommandMessageTest : public ::testing::TestWithParam<MessageCase> {};

// Runs once per row below. Decoding yields either a failure with its text or a CommandMessage, and
// the two branches check one outcome each.
TEST_P(CommandMessageTest, ReadsNameAndPayload) {
    const MessageCase& c = GetParam();
    auto decoded = decode_command_message(c.text);
    if (!c.command) {
        // Every refused row expects the same text, whether the input was not JSON, not an object
        // or had no usable name.
        ASSERT_TRUE(failed(decoded));
        EXPECT_EQ(failure_text(decoded), "invalid command call");
        return;
    }
    // Has to stop the test here: std::get on the next line throws when the result holds the
    // failure instead.
    ASSERT_FALSE(failed(decoded)) << failure_text(decoded);
    const auto& message = std::get<CommandMessage>(decoded);
    EXPECT_EQ(message.name, *c.command);
    EXPECT_EQ(message.payload, c.payload);
}

// Rows cover how the payload is picked. A list of whole numbers from 0 to 255 gives raw bytes,
// even when empty. Otherwise args is taken as sent, null included, and without args the payload is
// an empty object: [-1] with no args gives {}. The last lambda turns each row's name into part of
// the test name, so names must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, CommandMessageTest,
    ::testing::Values(MessageCase{"no_args", R"({"cmd":"app.version"})", "app.version", json::object()},
                      MessageCase{"args", R"({"cmd":"connect_thermal","args":{"printerId":"COM5"}})", "connect_thermal",
                                  json{{"printerId", "COM5"}}},
                      MessageCase{"args_kept_as_sent", R"({"cmd":"x","args":null})", "x", json(nullptr)},
                      MessageCase{"bytes", R"({"cmd":"print_thermal","bytes":[27,64,0,255]})", "print_thermal",
                                  RawBytes{27, 64, 0, 255}},
                      MessageCase{"empty_bytes", R"({"cmd":"x","bytes":[]})", "x", RawBytes{}},
                      // A bytes list that is not all bytes is no raw payload: the arguments count instead.
                      MessageCase{"byte_out_of_range", R"({"cmd":"x","bytes":[256],"args":{"a":1}})", "x",
                                  json{{"a", 1}}},
                      MessageCase{"negative_byte", R"({"cmd":"x","bytes":[-1]})", "x", json::object()},
                      MessageCase{"fractional_byte", R"({"cmd":"x","bytes":[1.5]})", "x", json::object()},
                      MessageCase{"bytes_as_text", R"({"cmd":"x","bytes":"AQI="})", "x", json::object()},
                      MessageCase{"name_not_text", R"({"cmd":5})", std::nullopt, {}},
                      MessageCase{"no_name", R"({"args":{}})", std::nullopt, {}},
                      MessageCase{"array", R"(["print_thermal"])", std::nullopt, {}},
                      MessageCase{"text", R"("print_thermal")", std::nullopt, {}},
                      MessageCase{"not_json", "{cmd: 'x'}", std::nullopt, {}},
                      MessageCase{"empty", "", std::nullopt, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lumaro
