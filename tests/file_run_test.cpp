#include "support/cases.hpp"
#include "support/process.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace zelk::test {
namespace {

using namespace std::string_literals;

const Outcome silentSuccess{0, "", ""};

Outcome runSource(const std::string& source) {
    const ScratchDirectory directory;
    directory.write("a.zk", source);
    Outcome outcome = run(directory, "zelk a.zk ignored");
    EXPECT_FALSE(std::filesystem::exists(directory / "stdin.zbc"));
    return outcome;
}

std::string sourceLines(const std::string& line, std::size_t carets) {
    return concat("\33[34mSource line: \33[39m", line, "\33[0m\n\33[36m             ",
                  std::string(carets, '^'), "\33[0m\n");
}

std::string heading(std::string_view activity, int line, std::string_view lexeme,
                    std::string_view message) {
    return concat("\33[31mA fatal error occurred while ", activity,
                  " \33[33m'a.zk'\33[31m, module \33[33m'a.zk'\33[31m, line \33[33m",
                  std::to_string(line), "\33[31m at \33[33m'", lexeme, "'\33[31m: \33[32m", message,
                  "\33[0m\n");
}

TEST(FileRun, TheExamplesRun) {
    const ScratchDirectory directory;
    int count = 0;
    for (const auto& example : std::filesystem::directory_iterator(ZELK_SOURCE_DIR "/examples")) {
        EXPECT_EQ(run(directory, "zelk '" + example.path().string() + "'"), silentSuccess)
            << example;
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(FileRun, ASourceWithoutDeclarationsSucceeds) {
    EXPECT_EQ(runSource(""), silentSuccess);
    EXPECT_EQ(runSource(" # note\n"), silentSuccess);
}

TEST(FileRun, EachStageHasItsLocatedReport) {
    EXPECT_EQ(runSource("a;\n  `b\0c`; d\ne"s),
              (Outcome{1, sourceLines("`b\0c`; d"s, 4),
                       heading("parsing", 2, "\0"s, "unexpected character: '\0'"s)}));
    EXPECT_EQ(runSource("a;\n  var x 12;\nb;"),
              (Outcome{1, sourceLines("var x 12;", 12),
                       heading("parsing", 2, "x", "expecting semicolon after declaration")}));
    EXPECT_EQ(runSource("1;\r\n\tif (true) {\r\nx; }"),
              (Outcome{1, sourceLines("if (true) {", 14),
                       heading("compiling", 2, "if", "reference to undeclared name 'x'")}));
}

TEST(FileRun, TheSourceLineIsTheOneThatTheLexerCounted) {
    expectCases([](const std::string& source) { return runSource(source).out; },
                {
                    {"\"a\\n\\rb\";\rc;\nd e\n", sourceLines("d e", 4)},
                    {"\"a\\n\\rb\"\rc\nd", sourceLines(R"("a\n\rb"\rc)", 9)},
                    {"\"a\\qb\";\nc", sourceLines("\"aqb\";", 2)},
                    {"a; \"b\nc\";", sourceLines("a; \"b", 6)},
                    {"'a\\n' b\nc", sourceLines(R"('a\n' b)", 3)},
                    {"\"\"\"a\nb\"\"\" c", sourceLines("b\"\"\" c", 6)},
                    {"a\n", sourceLines("", 0)},
                });
}

TEST(FileRun, OnlyATerminalGetsControlBytesSpelledOut) {
    const ScratchDirectory directory;
    directory.write("a.zk", "\"\\e[2J\\0\\x1F\\b\\t\\r\\n\xC3\xA9\" x");
    directory.write("\a", "`\33");
    const auto onTerminal = [&](const std::string& command) {
        std::string shown = Terminal(directory, command + "; echo END").waitFor("END");
        for (std::size_t at = 0; (at = shown.find("\r\n", at)) != std::string::npos; ++at) {
            shown.erase(at, 1); // The terminal's own.
        }
        return shown.substr(0, shown.rfind("END"));
    };
    const std::string message = "missing semicolon after expression";
    const std::string first =
        heading("parsing", 1, "\"\\x1B[2J\\x00\\x1F\\x7F\t\\x0D\n\xC3\xA9\"", message);
    const std::string rest = sourceLines("\"\\x1B[2J\\x00\\x1F\\x7F\t\\r\\n\xC3\xA9\" x", 16);
    expectCases(
        onTerminal,
        {
            {"zelk a.zk", first + rest},
            {"zelk a.zk >f; cat f",
             first + sourceLines("\"\33[2J\0\x1F\x7F\t\\r\\n\xC3\xA9\" x"s, 16)},
            {"zelk a.zk 2>f; cat f",
             rest + heading("parsing", 1, "\"\33[2J\0\x1F\x7F\t\r\n\xC3\xA9\""s, message)},
            {"zelk '\a' >f", "\33[31mA fatal error occurred while parsing \33[33m'\\x07'\33[31m, "
                             "module \33[33m'\\x07'\33[31m, line \33[33m1\33[31m at "
                             "\33[33m'\\x1B'\33[31m: \33[32munexpected character: '\\x1B'\33[0m\n"},
            {"zelk '\33'", "An error occurred while trying to read \33[33m'\\x1B'\33[31m: cannot "
                           "open: \\x1B\33[0m\n"},
        });
}

TEST(FileRun, AFileThatCannotBeReadIsReported) {
    const ScratchDirectory directory;
    const auto failure = [](std::string_view path, std::string_view reason) {
        return Outcome{1, "",
                       concat("An error occurred while trying to read \33[33m'", path,
                              "'\33[31m: ", reason, "\33[0m\n")};
    };
    EXPECT_EQ(run(directory, "zelk --help"), failure("--help", "cannot open: --help"));
    EXPECT_EQ(run(directory, "zelk ."), failure(".", "cannot open: ."));
    EXPECT_EQ(run(directory, "zelk /proc/self/mem"),
              failure("/proc/self/mem", "errno: 5 `Input/output error`"));
}

TEST(FileRun, APipeIsReadToItsEnd) {
    const ScratchDirectory directory;
    EXPECT_EQ(run(directory, "zelk /dev/stdin", repeat("nil;\n", 50000) + "x;").out,
              sourceLines("x;", 2));
}

TEST(FileRun, ARuntimeFaultIsUnhandled) {
    EXPECT_EQ(runSource("if (1) {}"), (Outcome{1, "",
                                               "Error: unhandled exception: a value of kind Int64 "
                                               "has no field 'boolean' [RuntimeFault]\n"}));
}

TEST(FileRun, SigintEndsItSilently) {
    // Writing to the pipe waits until zelk has opened it, by when its handler is in place.
    const ScratchDirectory directory;
    EXPECT_EQ(run(directory, "mkfifo a; zelk a & echo 'while (true) {}' >a; kill -INT $!; wait $!"),
              silentSuccess);
}

TEST(FileRun, AnEndlessProgramDoesNotHangTheTests) {
    const ScratchDirectory directory;
    const std::chrono::milliseconds patience(100);
    directory.write("a.zk", "while (true) {}");
    EXPECT_THROW(run(directory, "zelk a.zk", "", patience), std::runtime_error);
    EXPECT_THROW(Terminal(directory, "zelk a.zk").waitForExit(patience), std::runtime_error);
}

TEST(FileRun, RunningOutOfMemoryIsUnhandled) {
    if (isSanitized) {
        GTEST_SKIP() << "the address sanitizer cannot start under a limit on memory";
    }
    const ScratchDirectory directory;
    EXPECT_EQ(run(directory, "ulimit -v 100000; zelk /dev/zero"),
              (Outcome{1, "", "Error: unhandled exception: out of memory [OutOfMemory]\n"}));
}

} // namespace
} // namespace zelk::test
