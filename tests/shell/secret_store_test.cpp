// The Secret Service store against a real gnome-keyring-daemon on a private session bus, with
// its keyrings in a temporary home. Skipped when either daemon cannot be started here.
#include "shell/gtk/secret_store.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lumaro::shell {
namespace {

namespace fs = std::filesystem;

// With the pause below, the keyring daemon gets about 5 seconds to come up, plus the time the
// lookups take.
constexpr int startup_attempts = 50;
constexpr std::string_view keyring_password = "lumaro-test";  // an empty one makes the daemon prompt
constexpr auto startup_pause = std::chrono::milliseconds(100);

// Returns 0 when the program cannot be started. A non-null in_fd receives the write end of the
// child's input and out_fd the read end of its output; the caller closes them. The arguments are
// taken by value because the call needs writable, null-ended char pointers that live as long as it
// runs.
GPid spawn(std::vector<std::string> argv, int* in_fd, int* out_fd) {
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    // Without the do-not-reap flag GLib would collect the child itself, and the waitpid in stop
    // would have nothing to wait for.
    gboolean ok = g_spawn_async_with_pipes(nullptr, args.data(), nullptr,
                                           static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                           nullptr, nullptr, &pid, in_fd, out_fd, nullptr, &error);
    if (!ok) {
        g_clear_error(&error);
        return 0;
    }
    return pid;
}

// Returns only once the process has ended, so a restart never overlaps the old daemon. Zeroing the
// pid makes a second call, or one after a failed spawn, do nothing.
void stop(GPid& pid) {
    if (pid == 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    g_spawn_close_pid(pid);
    pid = 0;
}

// The daemon answers before it has set up the login keyring that stores go to.
bool default_collection_ready() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service == nullptr) {
        g_clear_error(&error);
        return false;
    }
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(service);
    if (collection == nullptr) {
        // libsecret keeps one shared service object. Dropping it makes the next attempt connect
        // afresh instead of asking an object made before the keyring existed.
        secret_service_disconnect();
        return false;
    }
    g_object_unref(collection);
    return true;
}

class PrivateKeyring : public ::testing::Test {
protected:
    // Every early return leaves ready_ false, which makes SetUp skip the tests instead of failing
    // them. The environment is set before the daemons are spawned, since they inherit it and must
    // find their files under the temporary home.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/lumaro-keyring-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        home_ = pattern;
        fs::create_directories(home_ / "run");
        // A runtime directory is expected to be open to its owner only.
        fs::permissions(home_ / "run", fs::perms::owner_all);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);

        // A bus without service activation, so only the daemon started here answers for the secrets.
        std::ofstream(home_ / "bus.conf") << R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>)";
        int out_fd = -1;
        // Staying in the foreground keeps the returned pid that of the bus itself, so stop reaches
        // the right process. The bus prints its address on standard output, which is the pipe read
        // below.
        bus_ = spawn({"dbus-daemon", "--config-file=" + (home_ / "bus.conf").string(), "--nofork", "--nopidfile",
                      "--print-address=1"},
                     nullptr, &out_fd);
        if (bus_ == 0) return;
        // The read blocks until the bus has printed its line. If the bus exits early, the pipe
        // ends, the address stays empty and the suite is skipped.
        std::string address;
        char c;
        while (read(out_fd, &c, 1) == 1 && c != '\n') address += c;
        close(out_fd);
        if (address.empty()) return;
        // This must come before the keyring starts and before the first libsecret call, as both
        // find the bus through this variable.
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        ready_ = start_keyring();
    }

    static void TearDownTestSuite() {
        // The client lets go first, then the keyring stops while its bus still runs, and the files
        // go last. Each step also copes with a setup that ended halfway.
        secret_service_disconnect();
        stop(keyring_);
        stop(bus_);
        if (!home_.empty()) fs::remove_all(home_);
    }

    // Starts the keyring daemon, unlocking (or creating) the login keyring, and waits until it answers.
    static bool start_keyring() {
        int in_fd = -1;
        keyring_ = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, &in_fd, nullptr);
        if (keyring_ == 0) return false;
        // The daemon reads the password from its input up to the end, so the pipe must be closed
        // after the write. Using the same password each time lets a restart open the keyring that
        // the first start created.
        bool sent = write(in_fd, keyring_password.data(), keyring_password.size()) ==
                    static_cast<ssize_t>(keyring_password.size());
        close(in_fd);
        if (!sent) return false;
        for (int attempt = 0; attempt < startup_attempts; ++attempt) {
            if (default_collection_ready()) return true;
            std::this_thread::sleep_for(startup_pause);
        }
        return false;
    }

    // The keyring files under home_ are left in place, so the new daemon finds what the old one
    // saved.
    static bool restart_keyring() {
        secret_service_disconnect();
        stop(keyring_);
        return start_keyring();
    }

    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "no private Secret Service (dbus-daemon and gnome-keyring-daemon needed)";
    }

    static inline fs::path home_;
    static inline GPid bus_ = 0;
    static inline GPid keyring_ = 0;
    static inline bool ready_ = false;
};

// A failed lookup is recorded as a test failure and then read as no value, so a caller expecting
// absence cannot pass unnoticed on an error.
std::optional<std::string> value_of(CredentialStore& store, const std::string& name) {
    auto found = store.get(name);
    EXPECT_TRUE(std::holds_alternative<std::optional<std::string>>(found));
    return std::holds_alternative<std::optional<std::string>>(found) ? std::get<0>(found) : std::nullopt;
}

TEST_F(PrivateKeyring, KeepsEachEntryApartAndReplacesIt) {
    SecretServiceStore store;
    EXPECT_FALSE(value_of(store, "lumaro.native.accounts.v1").has_value());
    ASSERT_FALSE(failed(store.set("lumaro.session.token", "tok-1")));
    ASSERT_FALSE(failed(store.set("lumaro.native.accounts.v1", R"([{"id":"u1"}])")));
    ASSERT_FALSE(failed(store.set("lumaro.session.token", "tok-2")));
    EXPECT_EQ(value_of(store, "lumaro.session.token"), "tok-2");
    EXPECT_EQ(value_of(store, "lumaro.native.accounts.v1"), R"([{"id":"u1"}])");

    ASSERT_FALSE(failed(store.remove("lumaro.session.token")));
    EXPECT_FALSE(value_of(store, "lumaro.session.token").has_value());
    // Removing an entry that is already gone counts as success.
    EXPECT_FALSE(failed(store.remove("lumaro.session.token")));
    EXPECT_EQ(value_of(store, "lumaro.native.accounts.v1"), R"([{"id":"u1"}])");
    // The tests share one keyring, so each removes what it stored; the first check above relies on
    // an empty one.
    store.remove("lumaro.native.accounts.v1");
}

TEST_F(PrivateKeyring, ValuesOutliveARestartOfTheKeyring) {
    {
        SecretServiceStore store;
        ASSERT_FALSE(failed(store.set("lumaro.session.token", "tok-kept")));
    }
    // The old daemon is gone and the second store is a new object, so the value can only come from
    // the keyring's files.
    ASSERT_TRUE(restart_keyring());
    SecretServiceStore store;
    EXPECT_EQ(value_of(store, "lumaro.session.token"), "tok-kept");
    store.remove("lumaro.session.token");
}

TEST_F(PrivateKeyring, AnUnreachableServiceIsAFailureText) {
    secret_service_disconnect();
    stop(keyring_);
    SecretServiceStore store;
    auto stored = store.set("lumaro.session.token", "tok-secret");
    ASSERT_TRUE(failed(stored));
    EXPECT_NE(failure_text(stored).find("Penyimpanan kredensial sistem tidak tersedia"), std::string::npos);
    // The failure text must not repeat the value that was being stored.
    EXPECT_EQ(failure_text(stored).find("tok-secret"), std::string::npos);
    EXPECT_TRUE(failed(store.get("lumaro.session.token")));
    // The daemon is brought back for whichever test of the suite runs next.
    ASSERT_TRUE(start_keyring());
}

}  // namespace
}  // namespace lumaro::shell
