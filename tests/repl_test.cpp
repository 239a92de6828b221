/*
 * Runs the REPL as a separate process, feeds it raw key bytes through a pipe or a terminal, and
 * checks its output, exit status and files. Editing and history are checked through one helper
 * that makes the REPL quote its own buffer in an error message. Other tests cover the compiled
 * image it keeps in the working directory, the terminal settings it changes and gives back, and
 * how it draws. Tests in a terminal wait for expected output before they type on, since the two
 * sides run at the same time.
 */
#include "support/cases.hpp"
#include "support/process.hpp"
#include "support/stages.hpp"
#include "util/serializer.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

namespace zelk::test {
namespace {

using testing::HasSubstr;

const std::string banner = "\33[35mWelcome into the zelk REPL!\33[0m\n";
// The line break is left out because it differs: `\n` through a pipe, `\r\n` in a terminal.
const std::string goodbye = "\33[32mGoodbye!\33[0m";

// The REPL writes this same sequence for `up` to move the cursor, which the resize test counts.
const std::string up = "\33[A", down = "\33[B", right = "\33[C", left = "\33[D";
const std::string home = "\33[H", end = "\33[F", del = "\33[3~", backspace = "\x7F";
const std::string pageUp = "\33[5~", pageDown = "\33[6~";
const std::string ctrlUp = "\33[1;5A", ctrlDown = "\33[1;5B";
const std::string ctrlPageUp = "\33[5;5~", ctrlPageDown = "\33[6;5~";
// These escapes are octal: `\32` is 26, the place of Z in the alphabet.
const std::string ctrlA = "\1", ctrlC = "\3", ctrlD = "\4", ctrlE = "\5", ctrlZ = "\32";

/// Types each row's keys into a new REPL, in a terminal and through a pipe, and checks what is in
/// the buffer then. To see that, it is made into a long string, which a parse error quotes whole.
void expectBuffers(std::initializer_list<Case> cases) {
    const std::string quotes = R"(""")";
    // With `ab` in the buffer this submits `"""ab""" x`, which lacks a semicolon after the string,
    // and then leaves the REPL.
    const std::string reveal =
        ctrlPageUp + home + quotes + ctrlPageDown + end + quotes + " x\r" + ctrlD;
    const auto quoted = [&](std::string output) {
        std::erase(output, '\r');
        // The apostrophe opens the quotation in the message, so the echo of the typed line does
        // not match. The four characters of `'"""` are skipped.
        const std::size_t start = output.find("'" + quotes) + 4;
        return output.substr(start, output.find(quotes, start) - start);
    };

    const ScratchDirectory directory;
    // Readline settings that would spoil the rows if the REPL obeyed them; `INPUTRC` below points
    // to this file.
    directory.write("inputrc", "\"a\": \"wrong\"\nset editing-mode vi\n");
    expectCases(
        [&](const std::string& keys) {
            return quoted(run(directory, "TERM=dumb zelk", keys + reveal).err);
        },
        cases);
    expectCases(
        [&](const std::string& keys) {
            Terminal terminal(directory, "INPUTRC=inputrc exec zelk");
            terminal.waitFor("=> ");
            terminal.type(keys + reveal);
            return quoted(terminal.waitFor(goodbye));
        },
        cases);
}

// Moving past either end does nothing. Home, End and the arrows are accepted in the several
// encodings that terminals send. Tabs, bytes outside ASCII, unknown sequences and, in a buffer
// with text, Ctrl-D are ignored.
TEST(Editor, KeysWithinALine) {
    expectBuffers({
        {"abc" + left + left + "1" + right + "2" + right + right + "3", "a1b2c3"},
        {"ab" + home + left + "1" + end + "2" + ctrlA + "3" + ctrlE + "4", "31ab24"},
        {"ab\33OD1\33OC2\33OH3\33OF4\33[1~5\33[4~6\33[7~7\33[8~8", "753a1b2468"},
        {"abcd" + backspace + "\b" + del + home + backspace + del, "b"},
        {"a\t\n\xC3\xA9\33[15~\33OP\33[[E\33[1;2C" + ctrlD + ctrlZ + "\23\26b", "ab"},
        {"a\33\33[Db\33[\rc\33d", "cd"},
    });
}

// Ctrl-Down on the last line adds an empty one without splitting the text, and elsewhere it only
// moves. Left, Right and Delete stay within their line, but Backspace at its start joins it to the
// line above.
TEST(Editor, KeysAcrossLines) {
    expectBuffers({
        {"ab" + left + ctrlDown + "c" + ctrlUp + ctrlUp + "1" + ctrlDown + "2", "a1b\nc2"},
        {"a" + ctrlDown + "b" + ctrlDown + "c" + ctrlPageUp + "1" + ctrlPageDown + "2",
         "a1\nb\nc2"},
        {"a" + ctrlDown + "b" + home + left + "1" + ctrlUp + end + right + del + "2", "a2\n1b"},
        {"a" + ctrlDown + "b" + home + backspace + "1", "a1b"},
        {ctrlDown + ctrlD + "a", "\na"},
    });
}

// Edits to a recalled entry last while browsing, so `c1` is still there after Up and Down.
// Submitting drops them: the entry reads `c` again and the edited text is added as the newest.
// Empty inputs are recorded too.
TEST(Editor, History) {
    const std::string three = "a\rb\rc\r";
    expectBuffers({
        {"x" + up + down + pageUp + pageDown, "x"},
        {three + up + up + "1", "b1"},
        {three + up + up + up + up + down, "b"},
        {three + "x" + pageUp, "a"},
        {three + "x" + pageUp + pageDown, "c"},
        {three + "x" + pageUp + pageDown + down + down, "x"},
        {"a\r\r" + up + "1" + up + "2", "a2"},
        {"a" + ctrlDown + "b\r" + up, "a\nb"},
        {three + up + "1" + up + down, "c1"},
        {three + up + "1" + up + "2\r" + up, "b2"},
        {three + up + "1" + up + "2\r" + up + up, "c"},
        {three + up + "1\r" + up + up, "c"},
    });
}

TEST(Repl, EachInputStandsAloneAndTheLastThatCompiledStaysOnDisk) {
    const ScratchDirectory directory;
    // `x` is unknown to the third input although the first declared it, and `y;` comes after
    // Ctrl-D and is not read.
    const Outcome outcome = run(directory, "zelk", "var x = 1;\r\rx;\r# note\r" + ctrlD + "y;\r");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              concat(banner, "=> var x = 1;\n=> \n=> x;\n\33[34mSource line: \33[39mx;\33[0m\n",
                     "\33[36m             ^^\33[0m\n=> # note\n=> \n", goodbye, "\n"));
    EXPECT_EQ(outcome.err,
              "\33[31mA fatal error occurred while compiling \33[33m'stdin'\33[31m, module "
              "\33[33m'stdin'\33[31m, line \33[33m1\33[31m at \33[33m'x'\33[31m: "
              "\33[32mreference to undeclared name 'x'\33[0m\n");

    const Serialized saved = newSerializer().loadFile(directory / "stdin.zbc");
    // The failed input, the empty one and the comment have all left the first image in place.
    EXPECT_EQ(saved.chunk, compiled("var x = 1;"));
    // `sha256sum` prints 64 hexadecimal digits and then a file name, which is cut off.
    EXPECT_EQ(saved.fileHash, run(directory, "sha256sum", "var x = 1;").out.substr(0, 64));
}

TEST(Repl, TheEndOfTheInputIsUnhandled) {
    const ScratchDirectory directory;
    // Only Enter, sent as `\r`, submits a line; `\n` is ignored, so both statements share one
    // prompt.
    EXPECT_EQ(run(directory, "zelk", "a;\nb;\n"),
              (Outcome{1, banner + "=> a;b;\n",
                       "Error: unhandled exception: EOF reached [EndOfInput]\n"}));
}

TEST(Repl, TheScratchFileIsReplacedAndNeverWrittenThrough) {
    // After the set-up and one input: each file with its kind and mode, and what `other` holds.
    const auto filesAfter = [](const std::string& setUp) {
        const ScratchDirectory directory;
        // The umask turns the usual mode 0666 into 0640, shown as `-rw-r-----`.
        const Outcome outcome = run(directory,
                                    "umask 027; echo precious >other; " + setUp +
                                        "; zelk >/dev/null && stat -c '%n %A' * && cat other",
                                    "1;\r" + ctrlD);
        EXPECT_EQ(newSerializer().loadFile(directory / "stdin.zbc").chunk, compiled("1;"));
        return outcome.err + outcome.out;
    };
    const std::string both = "other -rw-r-----\nstdin.zbc -rw-r-----\n";
    // Whatever holds the name at first, `stdin.zbc` ends as a regular file and `other` keeps its
    // text. In the last row a link occupies a temporary name; it must be neither followed nor
    // removed.
    expectCases(filesAfter, {
                                {"ln -s other stdin.zbc", both + "precious\n"},
                                {"ln other stdin.zbc", both + "precious\n"},
                                {"ln -s missing stdin.zbc", both + "precious\n"},
                                {"ln -s . stdin.zbc", both + "precious\n"},
                                {"mkfifo stdin.zbc", both + "precious\n"},
                                {"ln -s other stdin.zbc.0.tmp",
                                 both + "stdin.zbc.0.tmp lrwxrwxrwx\nprecious\n"},
                            });
}

TEST(Repl, TroubleWithTheScratchFileLeavesAllAsItWas) {
    const ScratchDirectory directory;
    const Outcome blocked = run(directory, "mkdir stdin.zbc; zelk", "1;\r" + ctrlC);
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "Error: unhandled exception: cannot open: stdin.zbc [IOError]\n");
    EXPECT_EQ(run(directory, "ls").out, "stdin.zbc\n");

    // The image of `1;` fits within the size limit and that of 200 statements does not. The
    // earlier image must survive, with no partial file beside it.
    const Outcome full = run(directory, "rmdir stdin.zbc; ulimit -f 1; zelk >/dev/null",
                             "1;\r" + repeat("2;", 200) + "\r" + ctrlC);
    EXPECT_EQ(
        full,
        (Outcome{1, "", "Error: unhandled exception: errno: 27 `File too large` [IOError]\n"}));
    EXPECT_EQ(run(directory, "ls").out, "stdin.zbc\n");
    EXPECT_EQ(newSerializer().loadFile(directory / "stdin.zbc").chunk, compiled("1;"));
}

TEST(Repl, RunsOnlyTheImageThatItWrote) {
    // Beside it, one REPL after another writes a program that ends in a runtime fault.
    const ScratchDirectory directory;
    directory.write("fault", repeat("nil;\r", 20) + "if (1) {}\r");
    // Both sides use the same `stdin.zbc`. If the REPL in front ever ran the other's image, it
    // could meet the fault and would not exit with 0. The `wait` lets the last writer finish
    // before `ls` looks for leftovers.
    EXPECT_EQ(run(directory,
                  "until [ -e done ]; do zelk <fault >/dev/null 2>&1; done & "
                  "zelk >/dev/null; echo $? >done; wait; cat done; ls",
                  repeat("1;\r", 2000) + ctrlD),
              (Outcome{0, "0\ndone\nfault\nstdin.zbc\n", ""}));
}

TEST(ReplInATerminal, InputsTypedAheadStayApart) {
    const ScratchDirectory directory;
    Terminal terminal(directory, "exec zelk", "early;\r");
    terminal.waitFor("name 'early'");
    terminal.type("a;\r1;\r1;" + ctrlDown + "b;\r");
    terminal.waitFor("name 'a'");
    EXPECT_THAT(terminal.waitFor("name 'b'"), HasSubstr("line \33[33m2"));
}

TEST(ReplInATerminal, EveryWayOutRestoresTheTerminal) {
    struct Exit {
        std::string keys, output, moreKeys;
        int status;
    };
    const ScratchDirectory directory;
    for (const auto& [keys, output, moreKeys, status] : {
             // The last row waits for the line break so that Ctrl-C arrives after the loop was
             // submitted, not while it is being edited.
             Exit{"unfinished" + ctrlC, goodbye + "\r\n", "", 0},
             Exit{ctrlD, goodbye + "\r\n", "", 0},
             Exit{"if (1) {}\r", "[RuntimeFault]\r\n", "", 1},
             Exit{"while (true) {}\r", "\n", ctrlC, 0},
         }) {
        SCOPED_TRACE(keys);
        Terminal terminal(directory, "exec zelk");
        terminal.waitFor("=> ");
        EXPECT_FALSE(terminal.hasOriginalSettings());
        terminal.type(keys);
        terminal.waitFor(output);
        terminal.type(moreKeys);
        EXPECT_EQ(terminal.waitForExit(), status);
        EXPECT_TRUE(terminal.hasOriginalSettings());
    }
}

TEST(ReplInATerminal, SuspendingHandsTheTerminalBackAndResumingTakesItAgain) {
    const ScratchDirectory directory;
    // `set -m` gives the job its own process group, and `exec` keeps the process id, so the file
    // `pid` names the REPL itself.
    Terminal terminal(directory,
                      "set -m; sh -c 'echo $$ >pid; exec zelk'; echo stopped; read line; fg");
    terminal.waitFor("=> ");
    terminal.type("abc");
    terminal.waitFor("abc");
    run(directory, "kill -TSTP $(cat pid)");
    terminal.waitFor("stopped");
    EXPECT_TRUE(terminal.hasOriginalSettings());

    // This Enter goes to the shell's `read`, after which `fg` resumes the REPL with its buffer
    // intact.
    terminal.type("\r");
    terminal.waitFor("=> abc");
    terminal.type(";\r");
    terminal.waitFor("name 'abc'");
}

TEST(ReplInATerminal, InTheBackgroundItWaitsToBeBroughtForward) {
    const ScratchDirectory directory;
    // The prompt is expected only after `fg`, which again follows an Enter for the shell.
    Terminal terminal(directory, "set -m; zelk & read line; fg");
    terminal.waitFor("Welcome");
    terminal.type("\r");
    terminal.waitFor("=> ");
    terminal.type("a;\r");
    terminal.waitFor("name 'a'");
}

TEST(Editor, ShowsOneScreenfulOfATallerBuffer) {
    const ScratchDirectory directory;
    // Six lines: they fit a screen of six rows, and one of five has to leave out the top.
    const std::string keys = "#top" + repeat(ctrlDown, 5) + "#bottom\r" + ctrlD;
    EXPECT_THAT(run(directory, "LINES=6 zelk", keys).out, HasSubstr("#top"));
    const std::string scrolled = run(directory, "LINES=5 zelk", keys).out;
    EXPECT_THAT(scrolled, HasSubstr("#bottom"));
    EXPECT_THAT(scrolled, testing::Not(HasSubstr("#top")));
}

TEST(Editor, WorksAtAnyScreenSize) {
    const ScratchDirectory directory;
    // The prompt takes three columns, so these are narrower than it, just as wide, and the largest
    // 32-bit `int`.
    for (const std::string screen :
         {"LINES=1 COLUMNS=2", "TERM=dumb COLUMNS=3", "LINES=2147483647 COLUMNS=2147483647"}) {
        const Outcome outcome = run(directory, screen + " zelk", "undeclared;\r" + ctrlD);
        EXPECT_EQ(outcome.status, 0) << screen;
        EXPECT_THAT(outcome.err, HasSubstr("name 'undeclared'")) << screen;
    }
}

TEST(Editor, AResizeErasesNoRowAboveThePrompt) {
    struct Resize {
        std::string keys;
        unsigned short columns; ///< From 80.
        int rowsUp;             ///< How far above the cursor the prompt is sure to be then.
    };
    const ScratchDirectory directory;
    // The prompt, 200 letters and the `z` fill 204 cells: two rows below the prompt at 80 columns,
    // one at 120. At 40 the count stays 2, because the terminal may not have wrapped the text
    // anew.
    for (const auto& [keys, columns, rowsUp] : {
             Resize{repeat("a", 200), 240, 0},
             Resize{repeat("a", 200), 120, 1},
             Resize{repeat("a", 236), 120, 1}, // Fills its last row.
             Resize{repeat("a", 200), 40, 2},
             Resize{"a" + ctrlDown + "a", 120, 1},
             Resize{repeat("a", 90) + ctrlDown + "a", 120, 0},
         }) {
        Terminal terminal(directory, "exec zelk");
        terminal.waitFor("=> ");
        // `z` occurs nowhere else, so seeing it means that all keys have been drawn.
        terminal.type(keys + "z");
        terminal.waitFor("z");
        terminal.resize(columns);
        const std::string erasure = terminal.waitFor("=> ");
        int count = 0;
        for (std::size_t at = 0; (at = erasure.find(up, at)) != std::string::npos; ++at) {
            ++count;
        }
        EXPECT_EQ(count, rowsUp) << keys << " at " << columns;
    }
}

TEST(Editor, DrawsTheCursorWhereItIs) {
    const ScratchDirectory directory;
    Terminal terminal(directory, "exec zelk");
    terminal.waitFor("=> ");
    terminal.type("abc");
    terminal.waitFor("abc");
    terminal.type(left);
    // Moving left sends one backspace and does not redraw the line.
    EXPECT_EQ(terminal.waitFor("\b"), "\b");
}

} // namespace
} // namespace zelk::test
