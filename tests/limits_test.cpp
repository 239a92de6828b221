#include "support/cases.hpp"
#include "support/process.hpp"
#include "support/stages.hpp"

#include <gmock/gmock.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

// Very large inputs. Those that test the reach of jumps, and deep nesting, have files of their own.

namespace zelk::test {
namespace {

using testing::HasSubstr;

std::string compileError(Compiler& compiler, const std::shared_ptr<const Tree>& tree) {
    const auto error = thrownBy<CompileError>([&] { compiler.compile(tree, "test"); });
    return error ? std::to_string(error->token.line) + ": " + error->message() : "none";
}

TEST(Limits, ATenMegabyteLineOrNameRunsOrIsReportedWhole) {
    const ScratchDirectory directory;
    const std::string name(10'000'000, 'a');
    EXPECT_EQ(run(directory, "zelk /dev/stdin", "var " + name + "; { " + name + "; }"),
              (Outcome{0, "", ""}));

    const Outcome outcome = run(directory, "zelk /dev/stdin", name + ";");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.ends_with("reference to undeclared name '" + name + "'\33[0m\n"));
    EXPECT_EQ(std::ranges::count(outcome.out, '^'), 10'000'001);
}

TEST(Limits, Constants) {
    Compiler compiler = newCompiler(true);
    EXPECT_EQ(compileError(compiler, parsed(repeat("0;", 16777216 / 8) + "\n0;")),
              "2: too many constants");
}

/// How many bytes a test can take: what the machine has free, within the limits of a container
/// and of this process.
std::uint64_t availableMemory() {
    rlimit addressSpace{};
    getrlimit(RLIMIT_AS, &addressSpace);
    std::uint64_t bytes = addressSpace.rlim_cur / 2; // Vectors reserve more than they fill.
    std::uint64_t number = 0;
    std::ifstream info("/proc/meminfo");
    for (std::string word; info >> word;) {
        if (word == "MemAvailable:" && info >> number) {
            bytes = std::min(bytes, number * 1024);
        }
    }
    for (const char* limit :
         {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        if (std::ifstream(limit) >> number) {
            bytes = std::min(bytes, number);
        }
    }
    return bytes;
}

/// Limits that take gigabytes to reach, and many minutes under the sanitizers. CTest runs each of
/// these tests by itself.
class HugeLimits : public testing::Test {
    void SetUp() override {
        if (isSanitized) {
            GTEST_SKIP() << "too slow under the sanitizers";
        }
        if (const std::uint64_t megabytes = availableMemory() / 1'000'000; megabytes < 3000) {
            GTEST_SKIP() << "needs 3000 MB of memory, and only " << megabytes << " are available";
        }
    }
};

TEST_F(HugeLimits, Names) {
    Compiler compiler = newCompiler(true);
    EXPECT_EQ(compileError(compiler, parsed(repeat("var a;", 16777216) + "\nfn f {;")),
              "2: cannot declare more than 16777216 variables at a time");
}

TEST_F(HugeLimits, HeapSlots) {
    // Slots count on from one input to the next, and 4095 * 4097 is 16777215.
    const auto tree = parsed(repeat("{ var a; { a; } }\n", 4095));
    Compiler compiler = newCompiler(true);
    for (int i = 0; i < 4097; ++i) {
        compiler.compile(tree, "test");
    }
    EXPECT_EQ(compileError(compiler, tree),
              "1: too many consecutive closed-over variables (max is 16777216)");
}

TEST_F(HugeLimits, SourceSize) {
    const ScratchDirectory directory;
    directory.write("huge.zk", "");
    std::filesystem::resize_file(directory / "huge.zk", std::uintmax_t{5} << 30);
    const Outcome outcome = run(directory, "zelk huge.zk");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("source is too large (the limit is 2147483647 bytes)"));
}

} // namespace
} // namespace zelk::test
