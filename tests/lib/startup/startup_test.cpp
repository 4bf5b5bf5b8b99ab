#include <gtest/gtest.h>

#include <pthread.h>

#include <sstream>

#include "support/asset_fixture.hpp"
#include "lib/startup/startup.hpp"

namespace lumaro {
namespace {

Handled no_commands(CommandCall&) {
    return Handled::no;
}

struct Journal {
    std::vector<std::string> steps;
};

class FakeBuilder : public shell::ShellBuilder {
public:
    FakeBuilder(Journal& journal, std::optional<std::string> run_error) : journal_(journal), run_error_(run_error) {}
    void add_deep_link_receiver(int argc, char**) override {
        journal_.steps.push_back("deep-link receiver, " + std::to_string(argc) + " arguments");
    }
    void add_url_opener(bool intercept) override {
        journal_.steps.push_back(intercept ? "opener with click interception" : "opener");
    }
    void set_command_handler(shell::CommandHandler handler) override {
        journal_.steps.push_back(handler == &no_commands ? "command handler" : "other handler");
    }
    std::optional<std::string> run(AppContext context) override {
        journal_.steps.push_back("run " + context.start_url);
        return run_error_;
    }

private:
    Journal& journal_;
    std::optional<std::string> run_error_;
};

struct Startup : ::testing::Test {
    StartupParts parts(std::optional<std::string> run_error = std::nullopt) {
        return StartupParts{
            [this] { journal.steps.push_back("print agent"); },
            [this, run_error] {
                journal.steps.push_back("builder");
                return std::make_unique<FakeBuilder>(journal, run_error);
            },
            &no_commands,
            [this](AssetTable table) -> Result<AppContext> {
                pthread_attr_t attributes;
                std::size_t stack = 0;
                char name[32] = {};
                pthread_getattr_np(pthread_self(), &attributes);
                pthread_attr_getstacksize(&attributes, &stack);
                pthread_attr_destroy(&attributes);
                pthread_getname_np(pthread_self(), name, sizeof name);
                context_thread_stack = stack;
                context_thread_name = name;
                journal.steps.push_back("context");
                return build_app_context(table);
            },
            assets.table(),
        };
    }

    int run(StartupParts p) {
        char program[] = "lumaro";
        char* argv[] = {program, nullptr};
        return run_startup(1, argv, std::move(p), errors);
    }

    testing::AssetFixture assets{{"/index.html", "<p>"}};
    Journal journal;
    std::ostringstream errors;
    std::size_t context_thread_stack = 0;
    std::string context_thread_name;
};

TEST_F(Startup, RunsTheStepsInOrderAndEndsWithZeroWhenTheLoopEnds) {
    EXPECT_EQ(run(parts()), 0);
    const std::vector<std::string> expected{
        "print agent", "builder", "deep-link receiver, 1 arguments", "opener with click interception",
        "command handler", "context", "run lumaro-app://localhost/index.html",
    };
    EXPECT_EQ(journal.steps, expected);
    EXPECT_EQ(errors.str(), "");
    EXPECT_GE(context_thread_stack, context_thread_stack_size);
    EXPECT_EQ(context_thread_name, "lumaro-gen-ctx");
}

TEST_F(Startup, ContextFailureEndsWith101AndNoWindow) {
    auto p = parts();
    p.build_app_context = [](AssetTable) -> Result<AppContext> { return std::string("pattern does not parse"); };
    EXPECT_EQ(run(std::move(p)), 101);
    EXPECT_EQ(errors.str(), "the generated application context failed during its creation: pattern does not parse\n");
    EXPECT_TRUE(std::none_of(journal.steps.begin(), journal.steps.end(),
                             [](const std::string& s) { return s.starts_with("run"); }));
}

TEST_F(Startup, ContextThreadThatThrowsEndsWith101) {
    auto p = parts();
    p.build_app_context = [](AssetTable) -> Result<AppContext> { throw std::runtime_error("boom"); };
    EXPECT_EQ(run(std::move(p)), 101);
    EXPECT_EQ(errors.str(), "the generated application context failed during its creation: boom\n");
}

TEST_F(Startup, UnsortedAssetTableFailsTheContext) {
    testing::AssetFixture unsorted{{"/b", "1"}, {"/a", "2"}};
    std::swap(unsorted.entries()[0], unsorted.entries()[1]);
    auto p = parts();
    p.asset_table = unsorted.table();
    EXPECT_EQ(run(std::move(p)), 101);
    EXPECT_TRUE(errors.str().starts_with("the generated application context failed during its creation: "));
}

TEST_F(Startup, ThreadThatCannotBeCreatedEndsWith101) {
    auto p = parts();
    p.context_thread_stack = std::size_t{1} << 60;  // no address space for such a stack
    EXPECT_EQ(run(std::move(p)), 101);
    const std::string text = errors.str();
    EXPECT_TRUE(text.starts_with("unable to create thread with 8MiB stack: ")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_TRUE(std::find(journal.steps.begin(), journal.steps.end(), "context") == journal.steps.end());
}

TEST_F(Startup, ApplicationThatCannotRunEndsWith101) {
    EXPECT_EQ(run(parts("cannot open the display")), 101);
    EXPECT_EQ(errors.str(), "running the application failed: cannot open the display\n");
}

}  // namespace
}  // namespace lumaro
