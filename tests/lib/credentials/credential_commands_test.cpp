#include "lib/credentials/credential_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "lib/credentials/serial_task_queue.hpp"

namespace lumaro {
namespace {

using nlohmann::json;

class FakeStore final : public CredentialStore {
public:
    CredentialLookup get(const std::string& name) override {
        calls.push_back("get " + name);
        if (during_get) during_get();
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
    std::function<void()> during_get;  // what happens while a lookup is on its way
};

struct Answer {
    std::optional<json> resolved;
    std::optional<json> rejected;
    int count = 0;
};

struct Deadline {
    std::chrono::milliseconds delay;
    std::function<void()> task;
};

std::shared_ptr<CommandResponder> recording(const std::shared_ptr<Answer>& answer) {
    return std::make_shared<CommandResponder>(CommandResponder{
        [answer](json value) {
            answer->resolved = std::move(value);
            ++answer->count;
        },
        [answer](json value) {
            answer->rejected = std::move(value);
            ++answer->count;
        },
    });
}

struct Harness {
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    std::vector<std::function<void()>> queued;
    std::vector<Deadline> deadlines;
    CredentialService service{store, [this](std::function<void()> task) { queued.push_back(std::move(task)); },
                              [this](std::chrono::milliseconds delay, std::function<void()> task) {
                                  deadlines.push_back({delay, std::move(task)});
                              }};

    // Hands the call over without running the store's work.
    std::shared_ptr<Answer> submit(std::string name, json payload) {
        auto answer = std::make_shared<Answer>();
        CommandCall command{std::move(name), std::move(payload), "main", recording(answer)};
        dispatch_credential_command(command, service);
        return answer;
    }

    void run_queued() {
        for (auto& task : queued) task();
        queued.clear();
    }

    std::pair<Handled, std::shared_ptr<Answer>> call(std::string name, std::variant<json, RawBytes> payload) {
        auto answer = std::make_shared<Answer>();
        CommandCall command{std::move(name), std::move(payload), "main", recording(answer)};
        Handled handled = dispatch_credential_command(command, service);
        run_queued();
        return {handled, answer};
    }
};

TEST(CredentialCommands, StoreReadAndDeleteAnEntry) {
    Harness h;
    auto [handled, stored] = h.call("credentials.set", json{{"name", "lumaro.session.token"}, {"value", "tok-1"}});
    EXPECT_EQ(handled, Handled::yes);
    EXPECT_EQ(stored->resolved, json(nullptr));

    auto read = h.call("credentials.get", json{{"name", "lumaro.session.token"}}).second;
    EXPECT_EQ(read->resolved, json("tok-1"));

    h.call("credentials.delete", json{{"name", "lumaro.session.token"}});
    auto gone = h.call("credentials.get", json{{"name", "lumaro.session.token"}}).second;
    EXPECT_EQ(gone->resolved, json(nullptr));
    EXPECT_EQ(gone->count, 1);
}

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
        Harness h;
        auto [handled, answer] = h.call(c.command, c.payload);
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
        auto answer = h.call(command, json{{"name", "lumaro.native.accounts.v1"}, {"value", "[]"}}).second;
        EXPECT_EQ(answer->rejected, json("store down")) << command;
    }
}

// A lookup that never ends (a locked collection's prompt nobody sees, a stuck daemon) must not keep the
// page waiting, whether the read is on its way or queued behind such a call.
TEST(CredentialCommands, AReadIsAnsweredAtItsLimitOnceAndTheLateAnswerIsDropped) {
    const json unanswered = "Penyimpanan kredensial sistem tidak menjawab dalam 20 detik.";
    struct Case {
        std::string when;
        bool limit_during_lookup;  // else the limit comes while the read waits in the queue
        std::vector<std::string> store_calls;
    };
    const std::vector<Case> cases = {
        {"while the lookup is on its way", true, {"get lumaro.session.token"}},
        {"before the lookup started", false, {}},
    };
    for (const auto& c : cases) {
        Harness h;
        h.store->entries["lumaro.session.token"] = "tok-1";
        auto answer = h.submit("credentials.get", json{{"name", "lumaro.session.token"}});
        ASSERT_EQ(h.deadlines.size(), 1u) << c.when;
        EXPECT_EQ(h.deadlines[0].delay, credential_read_limit);
        if (c.limit_during_lookup) {
            h.store->during_get = h.deadlines[0].task;
        } else {
            h.deadlines[0].task();
            EXPECT_EQ(answer->rejected, unanswered) << c.when;
        }
        h.run_queued();
        EXPECT_EQ(answer->rejected, unanswered) << c.when;
        EXPECT_FALSE(answer->resolved) << c.when;
        EXPECT_EQ(answer->count, 1) << c.when;
        EXPECT_EQ(h.store->calls, c.store_calls) << c.when;
    }
}

TEST(CredentialCommands, AReadAnsweredInTimeIsNotTakenBackByItsLimit) {
    Harness h;
    h.store->entries["lumaro.native.accounts.v1"] = "[]";
    auto answer = h.submit("credentials.get", json{{"name", "lumaro.native.accounts.v1"}});
    h.run_queued();
    ASSERT_EQ(h.deadlines.size(), 1u);
    h.deadlines[0].task();
    EXPECT_EQ(answer->resolved, json("[]"));
    EXPECT_EQ(answer->count, 1);
}

// A write may be waiting for the user to unlock the keyring at sign-in: it keeps waiting.
TEST(CredentialCommands, WritesHaveNoLimit) {
    Harness h;
    h.call("credentials.set", json{{"name", "lumaro.session.token"}, {"value", "tok-1"}});
    h.call("credentials.delete", json{{"name", "lumaro.session.token"}});
    EXPECT_TRUE(h.deadlines.empty());
    EXPECT_EQ(h.store->calls, (std::vector<std::string>{"set lumaro.session.token", "delete lumaro.session.token"}));
}

TEST(CredentialCommands, LeavesOtherCommandsAlone) {
    Harness h;
    auto [handled, answer] = h.call("app.version", json::object());
    EXPECT_EQ(handled, Handled::no);
    EXPECT_EQ(answer->count, 0);
}

TEST(CredentialCommands, StoreWorkRunsOnTheRunnerInOrder) {
    auto store = std::make_shared<FakeStore>();
    std::vector<int> answers;
    std::mutex answers_mutex;
    {
        SerialTaskQueue queue;
        CredentialService service{store, [&queue](std::function<void()> task) { queue.submit(std::move(task)); }, {}};
        for (int i = 0; i < 20; ++i) {
            auto responder = std::make_shared<CommandResponder>(CommandResponder{
                [&, i](json) {
                    std::lock_guard lock(answers_mutex);
                    answers.push_back(i);
                },
                [](json) {},
            });
            CommandCall call{"credentials.set",
                             json{{"name", "lumaro.session.token"}, {"value", "tok-" + std::to_string(i)}}, "main",
                             responder};
            dispatch_credential_command(call, service);
        }
    }  // the queue finishes what it holds before it stops
    ASSERT_EQ(answers.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(answers[i], i);
    EXPECT_EQ(store->entries["lumaro.session.token"], "tok-19");
}

}  // namespace
}  // namespace lumaro
