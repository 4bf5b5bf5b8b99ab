/*
 * Runs the credential commands against a store kept in memory. Dispatch checks the arguments
 * first, then hands the store work to a runner as a task, and the task answers through the call's
 * responder. Most tests use a harness whose runner collects tasks and runs them right after
 * dispatch on the same thread, which keeps the results predictable. The last test uses a real
 * SerialTaskQueue to check order across threads.
 */
#include "lib/credentials/credential_commands.hpp"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <vector>

#include "lib/credentials/serial_task_queue.hpp"

namespace lumaro {
namespace {

using nlohmann::json;

// Logs each call before it looks at failing, so an empty log proves that a command never reached
// the store.
class FakeStore final : public CredentialStore {
public:
    // Has three outcomes: an error text, an empty optional for a missing entry, or the value. The
    // value is wrapped in an optional because a bare string is how a failure is returned.
    CredentialLookup get(const std::string& name) override {
        calls.push_back("get " + name);
        if (failing) return std::string("store down");
        auto found = entries.find(name);
        if (found == entries.end()) return std::optional<std::string>{};
        return std::optional<std::string>{found->second};
    }
    Result<Done> set(const std::string& name, const std::string& value) override {
        calls.push_back("set " + name);
        if (failing) return std::string("store down");
        entries[name] = value;
        return Done{};
    }
    Result<Done> remove(const std::string& name) override {
        calls.push_back("delete " + name);
        if (failing) return std::string("store down");
        entries.erase(name);
        return Done{};
    }

    std::map<std::string, std::string> entries;
    std::vector<std::string> calls;
    bool failing = false;
};

// Separate optionals tell "answered with JSON null" from "not answered", and count shows up a
// second answer.
struct Answer {
    std::optional<json> resolved;
    std::optional<json> rejected;
    int count = 0;
};

// The service's runner captures this harness by pointer, so a Harness must stay where it was
// built. The store is declared ahead of the service, which is built from it.
struct Harness {
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    std::vector<std::function<void()>> queued;
    CredentialService service{store, [this](std::function<void()> task) { queued.push_back(std::move(task)); }};

    // Dispatches one command, runs what it queued, and returns whether the command was taken
    // together with its answer. Returning the shared Answer keeps it alive after the responder is
    // gone.
    std::pair<Handled, std::shared_ptr<Answer>> call(std::string name, std::variant<json, RawBytes> payload) {
        auto answer = std::make_shared<Answer>();
        auto responder = std::make_shared<CommandResponder>(CommandResponder{
            [answer](json value) {
                answer->resolved = std::move(value);
                ++answer->count;
            },
            [answer](json value) {
                answer->rejected = std::move(value);
                ++answer->count;
            },
        });
        CommandCall command{std::move(name), std::move(payload), "main", responder};
        Handled handled = dispatch_credential_command(command, service);
        // Runs the store work that dispatch put off. The tasks must not queue further ones, as a
        // push_back during this loop would invalidate it.
        for (auto& task : queued) task();
        queued.clear();
        return {handled, answer};
    }
};

TEST(CredentialCommands, StoreReadAndDeleteAnEntry) {
    Harness h;
    auto [handled, stored] = h.call("credentials.set", json{{"name", "lumaro.session.token"}, {"value", "tok-1"}});
    EXPECT_EQ(handled, Handled::yes);
    // A successful set answers null; an empty optional here would mean that no answer came.
    EXPECT_EQ(stored->resolved, json(nullptr));

    auto read = h.call("credentials.get", json{{"name", "lumaro.session.token"}}).second;
    EXPECT_EQ(read->resolved, json("tok-1"));

    h.call("credentials.delete", json{{"name", "lumaro.session.token"}});
    auto gone = h.call("credentials.get", json{{"name", "lumaro.session.token"}}).second;
    // A missing entry is no error: the page gets null as a normal answer.
    EXPECT_EQ(gone->resolved, json(nullptr));
    EXPECT_EQ(gone->count, 1);
}

// Two kinds of refusal, each with its own text: an entry name that is not known, and arguments of
// the wrong shape, such as a number for the name, an array, raw bytes, or a value that is missing
// or null.
TEST(CredentialCommands, RefusesBadCallsWithoutTouchingTheStore) {
    struct Case {
        std::string command;
        std::variant<json, RawBytes> payload;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"credentials.get", json{{"name", "lumaro.other"}}, "Entri kredensial lumaro.other tidak dikenal."},
        {"credentials.set", json{{"name", "../etc"}, {"value", "x"}}, "Entri kredensial ../etc tidak dikenal."},
        {"credentials.get", json{{"name", 3}}, "Argumen perintah credentials.get tidak valid."},
        {"credentials.get", json::array(), "Argumen perintah credentials.get tidak valid."},
        {"credentials.delete", RawBytes{1, 2}, "Argumen perintah credentials.delete tidak valid."},
        {"credentials.set", json{{"name", "lumaro.session.token"}}, "Argumen perintah credentials.set tidak valid."},
        {"credentials.set", json{{"name", "lumaro.session.token"}, {"value", nullptr}},
         "Argumen perintah credentials.set tidak valid."},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so the empty call log below speaks for this command alone.
        Harness h;
        auto [handled, answer] = h.call(c.command, c.payload);
        // A refused command still counts as handled, since the rejection is its answer;
        // Handled::no would invite another answer.
        EXPECT_EQ(handled, Handled::yes);
        EXPECT_EQ(answer->rejected, json(c.text)) << c.command;
        EXPECT_EQ(answer->count, 1);
        EXPECT_TRUE(h.store->calls.empty());
    }
}

TEST(CredentialCommands, PassesStoreFailuresOnAsTheText) {
    Harness h;
    h.store->failing = true;
    for (const auto* command : {"credentials.get", "credentials.set", "credentials.delete"}) {
        // One payload serves the three commands, as get and delete accept the extra value member.
        // The name is a known one, so the calls get past the checks and fail in the store.
        auto answer = h.call(command, json{{"name", "lumaro.native.accounts.v1"}, {"value", "[]"}}).second;
        EXPECT_EQ(answer->rejected, json("store down")) << command;
    }
}

TEST(CredentialCommands, LeavesOtherCommandsAlone) {
    Harness h;
    // Handled::no comes with no answer at all, which leaves the responder free for whoever does
    // take the command.
    auto [handled, answer] = h.call("app.version", json::object());
    EXPECT_EQ(handled, Handled::no);
    EXPECT_EQ(answer->count, 0);
}

// Twenty writes to one entry go through the queue's own thread. Both the answers and the value
// left at the end must follow the order of dispatch.
TEST(CredentialCommands, StoreWorkRunsOnTheRunnerInOrder) {
    auto store = std::make_shared<FakeStore>();
    std::vector<int> answers;
    std::mutex answers_mutex;
    {
        // Declared before the service and so destroyed after it: tasks still waiting at the
        // closing brace run when the service is already gone, and must not depend on it.
        SerialTaskQueue queue;
        CredentialService service{store, [&queue](std::function<void()> task) { queue.submit(std::move(task)); }};
        for (int i = 0; i < 20; ++i) {
            auto responder = std::make_shared<CommandResponder>(CommandResponder{
                [&, i](json) {
                    std::lock_guard lock(answers_mutex);
                    answers.push_back(i);
                },
                [](json) {},
            });
            // Lives for one turn of the loop, while its task may run later, so the task needs its
            // own hold on the name, value and responder.
            CommandCall call{"credentials.set",
                             json{{"name", "lumaro.session.token"}, {"value", "tok-" + std::to_string(i)}}, "main",
                             responder};
            dispatch_credential_command(call, service);
        }
    }  // the queue finishes what it holds before it stops
    // Read without the lock, because the queue's destructor has finished its tasks by now and
    // nothing else writes.
    ASSERT_EQ(answers.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answers[i], i);
    // The last write wins just when the tasks ran in order; any other final task would leave
    // another number.
    EXPECT_EQ(store->entries["lumaro.session.token"], "tok-19");
}

}  // namespace
}  // namespace lumaro
