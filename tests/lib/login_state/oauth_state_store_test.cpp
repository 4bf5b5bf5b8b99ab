/*
 * Tests the store that keeps one login state in memory and in a file, so that a later process can
 * pick it up. store checks the state, keeps it and writes it with the current time; peek answers
 * from memory first, then from the file, and drops what is older than 900 seconds; clear empties
 * both. The tests inject the clock and the path, and play several processes as separate stores
 * over one config folder. Much of the rest is about which files peek may delete and which it must
 * leave in place.
 */
#include "lib/login_state/oauth_state_store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

#include "lib/login_state/oauth_state_path.hpp"
#include "support/temp_dir.hpp"

namespace lumaro {
namespace {

using Seconds = std::chrono::seconds;

// A fixed start time makes the file text and the ages in the tests exact.
constexpr std::int64_t fixed_now = 1'700'000'000;
// Exactly the shortest length the state rule accepts.
const std::string valid_state = "abcDEF0123456789-xyz";  // 20 characters

// One process's view: its own memory slot, a clock the test sets, the shared config folder.
class Process {
public:
    // The clock lambda holds its own share of the time value, so set_time takes effect inside the
    // store. now_ must stay declared before store_, which copies it while being built. The value
    // is atomic because one test calls peek from another thread.
    explicit Process(const std::filesystem::path& config_dir, std::int64_t now = fixed_now)
        : now_(std::make_shared<std::atomic<std::int64_t>>(now)),
          store_([now = now_] { return std::chrono::system_clock::time_point(Seconds(now->load())); },
                 [config_dir] { return oauth_state_path_in(config_dir); }) {}

    OAuthStateStore& store() { return store_; }
    void set_time(std::int64_t seconds) { *now_ = seconds; }

private:
    std::shared_ptr<std::atomic<std::int64_t>> now_;
    OAuthStateStore store_;
};

class OAuthStateStoreTest : public ::testing::Test {
protected:
    // Spelled out by hand instead of asking the code under test, so a change of folder or file
    // name makes the tests fail.
    std::filesystem::path file() const { return config_.path() / "studio.tesk.lumaro" / "oauth-state.txt"; }

    // Returns none when the file cannot be opened, which keeps a missing file apart from an empty
    // one.
    std::optional<std::string> file_text() const {
        std::ifstream in(file(), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Puts a text in place without going through a store, so the folder may not exist yet.
    void write_file(const std::string& text) const {
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with a folder of its own.
    testing::TempDir config_;
};

// A state is valid with 20 to 64 characters, each an ASCII letter, a digit or a hyphen. The
// lengths 19, 20, 64 and 65 check both ends.
TEST_F(OAuthStateStoreTest, StateRuleDecidesWhatIsStored) {
    struct Case {
        std::string state;
        bool valid;
    };
    // The rows with an underscore and a blank have 21 characters, so they pass on length and fail
    // on that one character.
    const Case cases[] = {
        {std::string(20, 'a'), true},
        {std::string(64, 'Z'), true},
        {"0123456789-abcdefghijXYZ", true},
        {std::string(19, 'a'), false},
        {std::string(65, 'a'), false},
        {"abcdefghij_klmnopqrst", false},
        {"abcdefghij klmnopqrst", false},
        {"abcdefghijklmnopqrs\xC3\xA9", false},  // 21 bytes, one of them a non-ASCII letter
        {"", false},
    };
    for (const auto& c : cases) {
        Process process(config_.path());
        // Stored first so that a refused state has something it could damage.
        ASSERT_EQ(process.store().store(valid_state), std::nullopt);
        const auto answer = process.store().store(c.state);
        if (c.valid) {
            EXPECT_EQ(answer, std::nullopt) << c.state;
            EXPECT_EQ(process.store().peek(), c.state);
        } else {
            EXPECT_EQ(answer, "State login tidak valid.") << c.state;
            // A refusal must come before either copy is touched: memory and file both still hold
            // the earlier state.
            EXPECT_EQ(process.store().peek(), valid_state) << "memory changed by " << c.state;
            EXPECT_EQ(file_text(), std::to_string(fixed_now) + " " + valid_state) << "file changed by " << c.state;
        }
    }
}

TEST_F(OAuthStateStoreTest, FileHoldsTimeBlankStateReadableByTheUserAlone) {
    Process process(config_.path());
    ASSERT_EQ(process.store().store(valid_state), std::nullopt);
    EXPECT_EQ(file_text(), "1700000000 " + valid_state);

    struct stat file_info {
    }, dir_info{};
    ASSERT_EQ(::stat(file().c_str(), &file_info), 0);
    ASSERT_EQ(::stat(file().parent_path().c_str(), &dir_info), 0);
    // The file is readable and writable by its owner alone, and the folder is closed to others as
    // well.
    EXPECT_EQ(file_info.st_mode & 0777, 0600u);
    EXPECT_EQ(dir_info.st_mode & 0777, 0700u);
    // Done but the state file is left behind by the write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file().parent_path()), {}), 1);
}

TEST_F(OAuthStateStoreTest, FreshUpTo900SecondsThenDeletedByPeek) {
    Process process(config_.path());
    ASSERT_EQ(process.store().store(valid_state), std::nullopt);
    // An age of exactly 900 seconds is still fresh; the limit is passed at 901.
    process.set_time(fixed_now + 900);
    EXPECT_EQ(process.store().peek(), valid_state);
    EXPECT_TRUE(file_text().has_value());
    process.set_time(fixed_now + 901);
    EXPECT_EQ(process.store().peek(), std::nullopt);
    // The expired state is gone from memory and disk, so a later process cannot pick it up.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(OAuthStateStoreTest, AnotherProcessPicksUpTheFileAndCachesItWithTheFileTime) {
    Process first(config_.path());
    ASSERT_EQ(first.store().store(valid_state), std::nullopt);

    // Starts 100 seconds later with empty memory, so its first peek has to read the file.
    Process second(config_.path(), fixed_now + 100);
    EXPECT_EQ(second.store().peek(), valid_state);

    // Answered from memory now: the file is not read again.
    std::filesystem::remove(file());
    second.set_time(fixed_now + 110);
    EXPECT_EQ(second.store().peek(), valid_state);

    // Cached with the time the file gave, not the time it was read.
    second.set_time(fixed_now + 901);
    EXPECT_EQ(second.store().peek(), std::nullopt);
}

TEST_F(OAuthStateStoreTest, LaterStoreOfAnotherProcessReplacesTheFile) {
    Process first(config_.path());
    Process second(config_.path());
    const std::string other = std::string(30, 'q');
    ASSERT_EQ(first.store().store(valid_state), std::nullopt);
    ASSERT_EQ(second.store().store(other), std::nullopt);
    // A third process with empty memory shows what the file holds now: the later of the two
    // states.
    EXPECT_EQ(Process(config_.path()).store().peek(), other);
    EXPECT_EQ(first.store().peek(), valid_state);  // its own memory comes first
}

// The accepted form is a Unix time, one blank and a valid state, with blanks allowed around the
// whole text.
TEST_F(OAuthStateStoreTest, FileTextIsTrimmedAndStrictlyParsed) {
    const std::string now = std::to_string(fixed_now);
    struct Case {
        std::string text;
        bool accepted;
    };
    // The time is an unsigned 64-bit number with at most one plus sign: 18446744073709551615 is
    // the largest that fits, and one more is refused instead of wrapping round. Two blanks or a
    // tab between the parts are refused, as is text after the state.
    const Case cases[] = {
        {now + " " + valid_state + "\n", true},
        {"  \t" + now + " " + valid_state + " \r\n", true},
        {"\xC2\xA0" + now + " " + valid_state + "\xE3\x80\x80", true},  // Unicode blanks trim too
        {"+" + now + " " + valid_state, true},
        {"18446744073709551615 " + valid_state, true},  // the future counts as fresh
        {"++" + now + " " + valid_state, false},
        {"+ " + valid_state, false},
        {"-5 " + valid_state, false},
        {"18446744073709551616 " + valid_state, false},
        {now + "  " + valid_state, false},
        {now + "\t" + valid_state, false},
        {now + valid_state, false},
        {now + " " + valid_state + " extra", false},
        {now + " abc_defghijklmnopqrstu", false},
        {now + " short", false},
        {"", false},
    };
    for (const auto& c : cases) {
        write_file(c.text);
        // A new process for each row: one that had already peeked would answer from memory and not
        // look at the file.
        Process process(config_.path());
        if (c.accepted) {
            EXPECT_EQ(process.store().peek(), valid_state) << c.text;
            EXPECT_TRUE(std::filesystem::exists(file())) << c.text;
        } else {
            EXPECT_EQ(process.store().peek(), std::nullopt) << c.text;
            // Text that can be read but does not parse is removed, unlike the unreadable content
            // in the next test.
            EXPECT_FALSE(std::filesystem::exists(file())) << "kept: " << c.text;
        }
    }
}

// peek deletes a file it could read and found stale or malformed. If reading itself fails it
// answers none and leaves the path alone.
TEST_F(OAuthStateStoreTest, UnreadableFileIsKept) {
    Process process(config_.path());
    // The byte 0xFF never occurs in UTF-8, so the text fails to decode even though it starts with
    // a valid record.
    write_file("1700000000 " + valid_state + "\xFF");  // not UTF-8
    EXPECT_EQ(process.store().peek(), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(file()));

    std::filesystem::remove(file());
    std::filesystem::create_directory(file());  // a folder where the file belongs
    EXPECT_EQ(process.store().peek(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

// Linux gives ru_maxrss in KiB as the highest use so far. It never falls, so the difference
// between two readings shows growth even if the memory was freed in between.
long peak_memory_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What sits at the file's path must never block peek, nor be read without bound: peek runs on
// the window's thread.
TEST_F(OAuthStateStoreTest, FifoDeviceAndOversizedFileAreNotReadAndStayInPlace) {
    // make puts something at the file's path, and still_there checks afterwards that peek neither
    // removed nor replaced it.
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        std::function<bool(const std::filesystem::path&)> still_there;
    };
    const std::string valid_text = std::to_string(fixed_now) + " " + valid_state;
    const std::vector<Case> cases{
        {"fifo", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         [](const auto& path) { return std::filesystem::is_fifo(std::filesystem::symlink_status(path)); }},
        {"symlink_to_dev_zero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         [](const auto& path) { return std::filesystem::is_symlink(path); }},
        {"oversized",
         [&](const auto& path) {
             // Begins with a valid record, so a peek that read just the start and accepted it
             // would give itself away.
             std::ofstream(path, std::ios::binary) << valid_text;
             // Four times the growth allowed below, so reading it whole into memory would fail the
             // check.
             std::filesystem::resize_file(path, 64 * 1024 * 1024);  // sparse: cheap to make
         },
         [](const auto& path) { return std::filesystem::file_size(path) == 64 * 1024 * 1024; }},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(file().parent_path());
        // Clears away the previous case's entry; for a symbolic link this removes the link and not
        // /dev/zero.
        std::filesystem::remove(file());
        c.make(file());
        Process process(config_.path());
        const long memory_before = peak_memory_kib();
        // Runs on a thread of its own so the test can notice a peek that hangs. The async policy
        // is needed, since a deferred call would not start until get.
        auto peeked = std::async(std::launch::async, [&] { return process.store().peek(); });
        // A blocking open or an endless read never comes back; a FIFO's reader is let go.
        if (peeked.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << ": peek blocked";
            // Opening the write end wakes a reader stuck in open, and closing it gives that reader
            // an end of file, so get below can return. O_NONBLOCK makes this open fail at once
            // when there is no reader, instead of hanging the test as well.
            const int writer = open(file().c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
        EXPECT_EQ(peeked.get(), std::nullopt) << c.name;
        // Allows 16 MiB of growth, counted in KiB.
        EXPECT_LT(peak_memory_kib() - memory_before, 16 * 1024) << c.name;
        EXPECT_TRUE(c.still_there(file())) << c.name;
    }
}

TEST_F(OAuthStateStoreTest, AnExpiredFileBehindASymbolicLinkIsNotDeleted) {
    // peek deletes only the file it read at the path itself.
    const auto target = config_.path() / "elsewhere.txt";
    // One second past the limit, so an ordinary file with this text would be deleted by peek.
    std::ofstream(target, std::ios::binary) << std::to_string(fixed_now - 901) << " " << valid_state;
    std::filesystem::create_directories(file().parent_path());
    std::filesystem::create_symlink(target, file());
    EXPECT_EQ(Process(config_.path()).store().peek(), std::nullopt);
    // Both ends are checked: neither the link nor the file it points to may go.
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_TRUE(std::filesystem::exists(target));
}

TEST_F(OAuthStateStoreTest, ClockBefore1970StoresTimeZeroAndEverythingStaysFresh) {
    Process process(config_.path(), -5);
    ASSERT_EQ(process.store().store(valid_state), std::nullopt);
    // The clock reads five seconds before 1970, which the unsigned time in the file cannot hold,
    // so 0 is written.
    EXPECT_EQ(file_text(), "0 " + valid_state);
    EXPECT_EQ(process.store().peek(), valid_state);

    write_file("5 " + valid_state);
    // A new process has to take this from the file. Its clock is far before the stored time 5, and
    // a time in the future counts as fresh.
    EXPECT_EQ(Process(config_.path(), -1'000'000).store().peek(), valid_state);
}

// clear reaches its own memory and the shared file. A process that has already read the state
// keeps its copy.
TEST_F(OAuthStateStoreTest, ClearEmptiesMemoryAndFileButNotAnotherProcessMemory) {
    Process first(config_.path());
    first.store().clear();  // nothing stored: fine, and no file appears
    EXPECT_FALSE(std::filesystem::exists(file()));

    ASSERT_EQ(first.store().store(valid_state), std::nullopt);
    Process second(config_.path());
    // This peek fills the second process's memory, which the last check relies on.
    ASSERT_EQ(second.store().peek(), valid_state);

    first.store().clear();
    EXPECT_EQ(first.store().peek(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file()));
    // The file is gone by now, so the answer comes from the copy made above.
    EXPECT_EQ(second.store().peek(), valid_state);
}

// Memory and file are separate steps: when the write fails, store returns the system's error text,
// yet the state can still be peeked in this process.
TEST_F(OAuthStateStoreTest, FailedWriteIsReportedAndMemoryKeepsTheState) {
    const auto blocker = config_.path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    // Built directly with a path below a regular file, because oauth_state_path_in would give no
    // path at all here.
    OAuthStateStore store([] { return std::chrono::system_clock::time_point(Seconds(fixed_now)); },
                          [blocker] { return std::optional(blocker / "oauth-state.txt"); });
    EXPECT_EQ(store.store(valid_state), "Not a directory (os error 20)");
    EXPECT_EQ(store.peek(), valid_state);
}

TEST_F(OAuthStateStoreTest, WithoutAFolderTheStoreWorksInMemory) {
    // A path function that returns none means there is no file to use. store then reports no
    // error, and peek and clear work on memory alone.
    OAuthStateStore store([] { return std::chrono::system_clock::time_point(Seconds(fixed_now)); },
                          [] { return std::optional<std::filesystem::path>(); });
    EXPECT_EQ(store.peek(), std::nullopt);
    EXPECT_EQ(store.store(valid_state), std::nullopt);
    EXPECT_EQ(store.peek(), valid_state);
    store.clear();
    EXPECT_EQ(store.peek(), std::nullopt);
}

}  // namespace
}  // namespace lumaro
