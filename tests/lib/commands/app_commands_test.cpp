/*
 * Drives the application's commands through their dispatcher, with a fake print worker in place of
 * the real one. Each call carries a responder whose answer a probe records, possibly from a pool
 * thread, so tests wait on the probe instead of reading a return value. The fixture owns the
 * login-state store and the pool, and each call names the worker route it should use. Expected
 * values are the exact JSON and texts the page receives, so a changed wording fails here.
 */
#include "lib/commands/app_commands.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "support/fake_print_worker.hpp"
#include "support/temp_dir.hpp"
#include "lib/login_state/oauth_state_path.hpp"
#include "printing/agent/agent_availability.hpp"

namespace lumaro {
namespace {

using nlohmann::json;
using print::testing::answer_always;
using print::testing::FakePrintWorker;
using namespace std::chrono_literals;
namespace request = print::request;
namespace reply = print::reply;

// The record the fake worker reports; printer_json below is the same record as the page sees it,
// and the two must be changed together.
const print::ThermalPrinter known_printer{"COM5", "EPSON TM-T82", "USB"};
const json printer_json = {{"id", "COM5"}, {"name", "EPSON TM-T82"}, {"connection", "USB"}};
// Exactly 20 characters, the shortest length accepted: the login-state test shows 19 being
// refused.
const std::string valid_state = "abcDEF0123456789-xyz";

// What the first answer of a call was: resolved or rejected, its value, and the thread that gave
// it, which shows whether the work left the caller.
struct Outcome {
    bool resolved = false;
    json value;
    std::thread::id thread;
};

// Records the one answer of a call; the state is shared so a late answer has somewhere to go.
class Probe {
public:
    // The callbacks hold the shared state and not the probe itself, so an answer that arrives
    // after the probe is gone still writes to live memory.
    Probe() : state_(std::make_shared<State>()), responder_(std::make_shared<CommandResponder>()) {
        responder_->resolve = [state = state_](json value) { state->settle(true, std::move(value)); };
        responder_->reject = [state = state_](json value) { state->settle(false, std::move(value)); };
    }
    std::shared_ptr<CommandResponder> responder() const { return responder_; }

    // Gives nothing when no answer comes within the limit. The predicate reads the count, so an
    // answer given before the wait began is seen at once.
    std::optional<Outcome> wait(std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, limit, [&] { return state_->answers > 0; });
        return state_->outcome;
    }
    int answers() {
        std::lock_guard lock(state_->mutex);
        return state_->answers;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int answers = 0;
        std::optional<Outcome> outcome;
        // Every answer is counted but only the first is kept, so a second answer shows up in the
        // count without changing the outcome under test.
        void settle(bool resolved, json value) {
            std::lock_guard lock(mutex);
            if (++answers == 1) outcome = Outcome{resolved, std::move(value), std::this_thread::get_id()};
            changed.notify_all();
        }
    };
    std::shared_ptr<State> state_;
    std::shared_ptr<CommandResponder> responder_;
};

// A worker that succeeds at everything.
void answer_well(print::PrintAgentRequest request) {
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            // The reply kind has to fit the request kind, hence the choice at compile time.
            // Requests without a branch of their own, such as Print, get a plain Done.
            if constexpr (std::is_same_v<K, request::ListPrinters>) {
                request.reply.send(reply::Printers{std::vector{known_printer, print::ThermalPrinter{"COM1", "COM1", "Serial"}}});
            } else if constexpr (std::is_same_v<K, request::Connect>) {
                request.reply.send(reply::Connected{known_printer});
            } else if constexpr (std::is_same_v<K, request::Status>) {
                request.reply.send(reply::Status{print::ThermalStatus{.ok = true, .connected = true, .printer = known_printer}});
            } else {
                request.reply.send(reply::Done{Done{}});
            }
        },
        request.kind);
}

// Holds what a dispatch needs besides the worker. gtest builds a new fixture for each test, so a
// login state stored in one test is not there in the next.
class AppCommandsTest : public ::testing::Test {
protected:
    struct Dispatched {
        Handled handled;
        std::optional<Outcome> outcome;
    };

    // Runs one command to its answer and checks the rule that holds for all of them: a name that
    // is not handled leaves the responder untouched, and a handled one answers exactly once.
    Dispatched dispatch(const std::string& name, std::variant<json, RawBytes> payload, print::WorkerRoute route) {
        Probe probe;
        CommandCall call{name, std::move(payload), "main", probe.responder()};
        const Handled handled = dispatch_app_command(call, AppCommandContext{route, store_, pool_});
        // Returns without waiting, because no answer is due and the probe would sit out its full
        // limit.
        if (handled == Handled::no) {
            EXPECT_EQ(probe.answers(), 0) << name;
            return {handled, std::nullopt};
        }
        auto outcome = probe.wait();
        // A short pause that gives a wrong second answer the chance to arrive before the count is
        // read.
        std::this_thread::sleep_for(1ms);
        EXPECT_EQ(probe.answers(), 1) << name;
        return {handled, outcome};
    }

    // For commands that must be handled. A missing answer becomes a rejection with a marker text,
    // so the caller's comparisons fail readably instead of reading an empty optional.
    Outcome answer_of(const std::string& name, std::variant<json, RawBytes> payload, print::WorkerRoute route) {
        auto dispatched = dispatch(name, std::move(payload), route);
        EXPECT_EQ(dispatched.handled, Handled::yes) << name;
        return dispatched.outcome.value_or(Outcome{false, "<no answer>", {}});
    }

    // Declared before the store, whose path callback copies this directory's path while the
    // members are being initialised.
    testing::TempDir config_;
    // The clock returns the same instant on each call, so results do not depend on when or how
    // slowly a test runs.
    OAuthStateStore store_{[] { return std::chrono::system_clock::time_point(1'700'000'000s); },
                           [dir = config_.path()] { return oauth_state_path_in(dir); }};
    BlockingPool pool_{4};  // declared last, so its jobs finish before the rest goes
};

TEST_F(AppCommandsTest, NamesAreMatchedByLengthThenExactBytes) {
    FakePrintWorker worker(answer_well);
    const json print_args = {{"printerId", "COM5"}, {"data", {27, 64}}};
    // The refused names are near misses. "print_thermal " has 14 characters, the length of
    // thermal_status, and store_oauth_statf has the right length but a wrong last byte, so neither
    // length nor prefix alone may decide. The numbers beside the list_thermal_printers variants
    // are their lengths; the real name has 21.
    const struct {
        std::string name;
        json payload;
        Handled expected;
    } cases[] = {
        {"print_thermal", print_args, Handled::yes},
        {"thermal_status", json::object(), Handled::yes},
        {"connect_thermal", json::object(), Handled::yes},
        {"peek_oauth_state", json::object(), Handled::yes},
        {"store_oauth_state", {{"state", valid_state}}, Handled::yes},
        {"clear_oauth_state", json::object(), Handled::yes},
        {"disconnect_thermal", json::object(), Handled::yes},
        {"list_thermal_printers", json::object(), Handled::yes},
        {"print_agent_status", json::object(), Handled::yes},
        {"Print_thermal", print_args, Handled::no},
        {"PRINT_THERMAL", print_args, Handled::no},
        {"print_thermal ", print_args, Handled::no},
        {" print_thermal", print_args, Handled::no},
        {"store_oauth_statf", json::object(), Handled::no},
        {"list_thermal_printe", json::object(), Handled::no},     // 19
        {"list_thermal_printer", json::object(), Handled::no},    // 20
        {"list_thermal_printers_", json::object(), Handled::no},  // 22
        {"app.version", json::object(), Handled::no},
        {"", json::object(), Handled::no},
    };
    for (const auto& c : cases) {
        const auto dispatched = dispatch(c.name, c.payload, worker.route());
        EXPECT_EQ(dispatched.handled, c.expected) << '"' << c.name << '"';
        // Handled names carry valid arguments and the worker succeeds at everything, so a
        // rejection here means the name led to the wrong command.
        if (c.expected == Handled::yes) {
            ASSERT_TRUE(dispatched.outcome.has_value()) << c.name;
            EXPECT_TRUE(dispatched.outcome->resolved) << c.name << ": " << dispatched.outcome->value;
        }
    }
}

TEST_F(AppCommandsTest, UnreadableArgumentsRejectWithTheShellTextAndTouchNothing) {
    FakePrintWorker worker(answer_well);
    const RawBytes raw{1, 2, 3};
    // Arguments are read in order and the first bad one decides: an empty object for print_thermal
    // lacks both keys, yet only printerId is named. Bytes must lie in 0 to 255, so 256 and -1 are
    // each refused with their value. 12345678901234567890 is beyond a signed 64-bit integer but
    // fits an unsigned one, and must be printed in full. Keys are case-sensitive, so "State"
    // counts as missing.
    const struct {
        std::string name;
        std::variant<json, RawBytes> payload;
        std::string text;
    } cases[] = {
        {"print_thermal", json::object(),
         "invalid args `printerId` for command `print_thermal`: command print_thermal missing required key printerId"},
        {"print_thermal", json{{"printerId", "COM5"}},
         "invalid args `data` for command `print_thermal`: command print_thermal missing required key data"},
        {"print_thermal", json{{"printerId", "COM5"}, {"data", {1, 256}}},
         "invalid args `data` for command `print_thermal`: invalid value: integer `256`, expected u8"},
        {"print_thermal", json{{"printerId", "COM5"}, {"data", {-1}}},
         "invalid args `data` for command `print_thermal`: invalid value: integer `-1`, expected u8"},
        {"print_thermal", json{{"printerId", "COM5"}, {"data", {1.5}}},
         "invalid args `data` for command `print_thermal`: invalid type: floating point `1.5`, expected u8"},
        {"print_thermal", json{{"printerId", "COM5"}, {"data", "AQID"}},
         "invalid args `data` for command `print_thermal`: invalid type: string \"AQID\", expected a sequence"},
        {"print_thermal", json{{"printerId", "COM5"}, {"data", {{"0", 1}}}},
         "invalid args `data` for command `print_thermal`: invalid type: map, expected a sequence"},
        {"print_thermal", json{{"printerId", 5}, {"data", {1}}},
         "invalid args `printerId` for command `print_thermal`: invalid type: integer `5`, expected a string"},
        {"print_thermal", json{{"printerId", nullptr}, {"data", {1}}},
         "invalid args `printerId` for command `print_thermal`: invalid type: null, expected a string"},
        {"print_thermal", raw,
         "invalid args `printerId` for command `print_thermal`: command print_thermal expected a value for key "
         "printerId but the IPC call used a bytes payload"},
        {"connect_thermal", json{{"printerId", 5}},
         "invalid args `printerId` for command `connect_thermal`: invalid type: integer `5`, expected a string"},
        {"connect_thermal", json{{"printerId", true}},
         "invalid args `printerId` for command `connect_thermal`: invalid type: boolean `true`, expected a string"},
        {"connect_thermal", raw,
         "invalid args `printerId` for command `connect_thermal`: command connect_thermal expected a value for key "
         "printerId but the IPC call used a bytes payload"},
        {"store_oauth_state", json::object(),
         "invalid args `state` for command `store_oauth_state`: command store_oauth_state missing required key state"},
        {"store_oauth_state", json{{"state", 12345678901234567890u}},
         "invalid args `state` for command `store_oauth_state`: invalid type: integer `12345678901234567890`, "
         "expected a string"},
        {"store_oauth_state", json{{"State", valid_state}},
         "invalid args `state` for command `store_oauth_state`: command store_oauth_state missing required key state"},
    };
    for (const auto& c : cases) {
        const auto outcome = answer_of(c.name, c.payload, worker.route());
        EXPECT_FALSE(outcome.resolved) << c.text;
        EXPECT_EQ(outcome.value, c.text);
    }
    // Checked after all cases: a bad argument must be refused before a request reaches the worker
    // or a state is stored.
    EXPECT_TRUE(worker.requests().empty());
    EXPECT_EQ(store_.peek(), std::nullopt);
}

// The page can ask for the status at any time, so each way of getting no usable reply must resolve
// to the same "not connected" record.
TEST_F(AppCommandsTest, StatusNeverRejects) {
    const json not_connected = {{"ok", false}, {"connected", false}, {"printer", nullptr}};
    FakePrintWorker good(answer_well);
    FakePrintWorker wrong_kind(answer_always(reply::Done{Done{}}));
    // Takes the request and lets it go out of scope unanswered, so the command has to notice a
    // reply that will not come.
    FakePrintWorker dropping([](print::PrintAgentRequest) {});
    // A slot in which no worker has been placed, as distinct from a route with no slot at all;
    // both are tried below.
    print::PrintWorkerSlot empty;
    const struct {
        const char* label;
        print::WorkerRoute route;
        json expected;
    } cases[] = {
        {"worker", good.route(), {{"ok", true}, {"connected", true}, {"printer", printer_json}}},
        {"wrong kind", wrong_kind.route(), not_connected},
        {"dropped", dropping.route(), not_connected},
        {"not started", print::WorkerRoute{nullptr}, not_connected},
        {"empty slot", print::WorkerRoute{&empty}, not_connected},
    };
    for (const auto& c : cases) {
        const auto outcome = answer_of("thermal_status", json::object(), c.route);
        EXPECT_TRUE(outcome.resolved) << c.label;
        EXPECT_EQ(outcome.value, c.expected) << c.label;
    }
}

TEST_F(AppCommandsTest, ConnectSendsTheOptionalIdAndAnswersTheRecord) {
    FakePrintWorker worker(answer_well);
    // A missing id and a null id both mean that no printer was named, unlike in print_thermal,
    // where null is refused. The unknown key "x" is ignored.
    for (const json& payload : {json::object(), json{{"printerId", nullptr}}, json{{"printerId", "COM3"}, {"x", 1}}}) {
        const auto outcome = answer_of("connect_thermal", payload, worker.route());
        EXPECT_TRUE(outcome.resolved);
        EXPECT_EQ(outcome.value, printer_json);
    }
    // Each call was answered before the next was made, so the requests stand in the order of the
    // payloads.
    const auto requests = worker.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(std::get<request::Connect>(requests[0]).printer_id, std::nullopt);
    EXPECT_EQ(std::get<request::Connect>(requests[1]).printer_id, std::nullopt);
    EXPECT_EQ(std::get<request::Connect>(requests[2]).printer_id, "COM3");

    // A reply that holds a text in place of the printer is a failure, and that text reaches the
    // page unchanged.
    FakePrintWorker refusing(answer_always(reply::Connected{std::string("Printer tidak ditemukan.")}));
    const auto refused = answer_of("connect_thermal", json::object(), refusing.route());
    EXPECT_FALSE(refused.resolved);
    EXPECT_EQ(refused.value, "Printer tidak ditemukan.");
}

TEST_F(AppCommandsTest, DisconnectAndListAnswers) {
    FakePrintWorker good(answer_well);
    FakePrintWorker failing(answer_always(reply::Done{std::string("Gagal memutus printer.")}));
    FakePrintWorker status_only(answer_always(reply::Status{print::ThermalStatus{}}));
    FakePrintWorker list_failing(answer_always(reply::Printers{std::string("Tidak ada printer.")}));
    // The status_only rows show how a reply of the wrong kind is treated. Disconnect has no data
    // to return and resolves with null, while the list cannot be made up and rejects. With no
    // worker slot, disconnect rejects with the text for an agent that is not ready.
    const struct {
        const char* name;
        print::WorkerRoute route;
        bool resolved;
        json value;
    } cases[] = {
        {"disconnect_thermal", good.route(), true, nullptr},
        {"disconnect_thermal", failing.route(), false, "Gagal memutus printer."},
        {"disconnect_thermal", status_only.route(), true, nullptr},
        {"disconnect_thermal", print::WorkerRoute{nullptr}, false, "Agen cetak belum siap."},
        {"list_thermal_printers", good.route(), true,
         json::array({printer_json, {{"id", "COM1"}, {"name", "COM1"}, {"connection", "Serial"}}})},
        {"list_thermal_printers", list_failing.route(), false, "Tidak ada printer."},
        {"list_thermal_printers", status_only.route(), false, "Agen cetak tidak merespons."},
    };
    for (const auto& c : cases) {
        const auto outcome = answer_of(c.name, json::object(), c.route);
        EXPECT_EQ(outcome.resolved, c.resolved) << c.name << " " << c.value;
        EXPECT_EQ(outcome.value, c.value) << c.name;
    }
}

// The printer settings tell a user whose web edition cannot reach this computer's printers why.
TEST_F(AppCommandsTest, AgentStatusFollowsWhetherTheAgentListens) {
    // The default record means nothing is known yet, so "listening" is null and not false. The
    // error is null unless a failure text is set.
    const struct {
        print::AgentAvailability availability;
        json value;
    } cases[] = {
        {{}, {{"listening", nullptr}, {"error", nullptr}}},
        {{.listening = true, .failure = {}}, {{"listening", true}, {"error", nullptr}}},
        {{.listening = false, .failure = "cannot listen on 127.0.0.1:47821: Address already in use"},
         {{"listening", false}, {"error", "cannot listen on 127.0.0.1:47821: Address already in use"}}},
    };
    for (const auto& c : cases) {
        print::set_agent_availability(c.availability);
        // The route is empty on purpose: this command answers from the recorded availability and
        // needs no worker.
        const auto outcome = answer_of("print_agent_status", json::object(), print::WorkerRoute{nullptr});
        EXPECT_TRUE(outcome.resolved);
        EXPECT_EQ(outcome.value, c.value);
    }
    // The availability is set through a free function and outlives the fixture, so it is put back
    // to its default for tests that run later in the same process.
    print::set_agent_availability({});
}

TEST_F(AppCommandsTest, PrintReturnsAtOnceAndRunsItsBodyOnThePool) {
    std::promise<void> release;
    // A shared future can be copied into the worker's handler, which a plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    FakePrintWorker worker([released](print::PrintAgentRequest request) {
        // The wait is bounded so that a failing test ends instead of hanging.
        released.wait_for(5s);
        request.reply.send(reply::Done{Done{}});
    });

    Probe probe;
    // The bytes include 0 and 255, the two ends of the range, to show that they arrive unchanged.
    CommandCall call{"print_thermal", json{{"printerId", "COM5"}, {"data", {0, 27, 64, 255}}}, "main",
                     probe.responder()};
    EXPECT_EQ(dispatch_app_command(call, AppCommandContext{worker.route(), store_, pool_}), Handled::yes);
    // Must stay before the release. If dispatch ran the print on this thread, it would not have
    // returned before the handler's wait ended, and an answer would already be counted.
    EXPECT_EQ(probe.answers(), 0);  // the worker is still holding the request
    release.set_value();

    const auto outcome = probe.wait();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->resolved);
    EXPECT_EQ(outcome->value, nullptr);
    // The answer comes from a different thread than the one that dispatched, so the caller was not
    // held up by the printer.
    EXPECT_NE(outcome->thread, std::this_thread::get_id());
    const auto print = std::get<request::Print>(worker.requests().at(0));
    EXPECT_EQ(print.printer_id, "COM5");
    EXPECT_EQ(print.data, (RawBytes{0, 27, 64, 255}));
}

TEST_F(AppCommandsTest, PrintPassesEmptyDataOnAndRejectsWithTheServiceText) {
    FakePrintWorker worker(answer_always(reply::Done{std::string("Data cetak kosong.")}));
    // An empty id and an empty list are valid arguments. The refusal comes from the worker's
    // reply, and the recorded request below proves that the call got that far.
    const auto outcome = answer_of("print_thermal", json{{"printerId", ""}, {"data", json::array()}}, worker.route());
    EXPECT_FALSE(outcome.resolved);
    EXPECT_EQ(outcome.value, "Data cetak kosong.");
    EXPECT_TRUE(std::get<request::Print>(worker.requests().at(0)).data.empty());

    // Without a worker slot the same command must still answer, with the text for an agent that is
    // not ready.
    const auto before_start = answer_of("print_thermal", json{{"printerId", "COM5"}, {"data", {1}}}, {nullptr});
    EXPECT_FALSE(before_start.resolved);
    EXPECT_EQ(before_start.value, "Agen cetak belum siap.");
}

TEST_F(AppCommandsTest, LoginStateCommands) {
    // The login-state commands work on the store alone, so they must succeed with no print worker
    // at all.
    const print::WorkerRoute none{nullptr};
    // The steps share one store and depend on their order. Lengths 19 and 65 are refused; the
    // third bad value has 21 characters, a length that is allowed, so it is the underscore that
    // fails it. After the valid store, peek returns the text, and after clear it returns null.
    // Clearing an empty store also resolves.
    const struct {
        const char* name;
        json payload;
        bool resolved;
        json value;
    } steps[] = {
        {"peek_oauth_state", json::object(), true, nullptr},
        {"store_oauth_state", {{"state", std::string(19, 'a')}}, false, "State login tidak valid."},
        {"store_oauth_state", {{"state", std::string(65, 'a')}}, false, "State login tidak valid."},
        {"store_oauth_state", {{"state", "abcdefghij_klmnopqrst"}}, false, "State login tidak valid."},
        {"store_oauth_state", {{"state", valid_state}}, true, nullptr},
        {"peek_oauth_state", json::object(), true, valid_state},
        {"clear_oauth_state", json::object(), true, nullptr},
        {"peek_oauth_state", json::object(), true, nullptr},
        {"clear_oauth_state", json::object(), true, nullptr},
    };
    for (const auto& step : steps) {
        const auto outcome = answer_of(step.name, step.payload, none);
        EXPECT_EQ(outcome.resolved, step.resolved) << step.name << " " << step.payload;
        EXPECT_EQ(outcome.value, step.value) << step.name << " " << step.payload;
    }
}

}  // namespace
}  // namespace lumaro
