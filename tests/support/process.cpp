/*
 * Shell commands run in a forked child, either to their end with input and output in files, or on
 * a pseudo-terminal that a test types into and reads from. Both ways fork through start and
 * collect the status through finish, which can end a late command as a whole only because the
 * child leaves the tests' process group first. A Terminal holds the pid until its exit is waited
 * for, and keeps unread output between waits.
 */
#include "support/process.hpp"

#include "util/file.hpp"
#include "util/text.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <utility>

namespace zelk::test {
namespace {

// If cd fails, the shell exits, so the command never runs in some other directory.
std::string script(const ScratchDirectory& directory, const std::string& command) {
    return concat("export TERM=xterm PATH='" ZELK_PROGRAM_DIR "':\"$PATH\"; cd '", directory.path(),
                  "' || exit; ", command);
}

/// Starts a script in a child process, which `prepare` must put in a process group of its own.
template <class Prepare>
pid_t start(const std::string& text, Prepare prepare) {
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        prepare();
        execl("/bin/sh", "sh", "-c", text.c_str(), nullptr);
        // Reached only if execl failed. _Exit skips the exit handlers that this copy of the test
        // process inherited.
        std::_Exit(127);
    }
    return child;
}

/// The child's status, as a shell gives it. If it is late, ends its whole group and throws.
int finish(pid_t child, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL); // In case it has no group yet.
            waitpid(child, nullptr, 0);
            throw std::runtime_error("the command did not end in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

void PrintTo(const Outcome& outcome, std::ostream* stream) {
    *stream << "status " << outcome.status << ", out "
            << testing::PrintToString(outcome.out.substr(0, 2000)) << ", err "
            << testing::PrintToString(outcome.err.substr(0, 2000));
}

Outcome run(const ScratchDirectory& directory, const std::string& command, const std::string& input,
            std::chrono::milliseconds patience) {
    directory.write(".in", input);
    const pid_t child =
        start(script(directory, "cat .in | (" + command + ") >.out 2>.err"), [] { setpgid(0, 0); });
    // Braced initializers are evaluated left to right, so the files are read only after the child
    // has ended. The status is that of the parenthesized command, the last in the pipeline, not
    // that of cat.
    return {finish(child, patience), readRegularFile(directory / ".out"),
            readRegularFile(directory / ".err")};
}

Terminal::Terminal(const ScratchDirectory& directory, const std::string& command,
                   const std::string& typedAhead) {
    const winsize size{24, 80, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 ||
        tcgetattr(slave_, &original_) != 0) {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
    // The text needs a line end, since the wait is for its echo.
    if (!typedAhead.empty()) {
        type(typedAhead);
        waitFor("\n"); // The echo: the terminal has taken it in.
    }
    child_ = start(script(directory, command), [this] {
        close(master_);
        // Starts a new session, and with it the process group that finish kills. The parent's
        // slave_ stays open, so the settings can be read even after the command has ended.
        login_tty(slave_);
        for (const int signal : {SIGINT, SIGTSTP, SIGTTOU, SIGTTIN}) {
            std::signal(signal, SIG_DFL); // Whatever started the tests may ignore them.
        }
    });
}

Terminal::~Terminal() {
    close(master_);
    close(slave_);
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

void Terminal::type(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) != std::ssize(keys)) {
        throw std::runtime_error("cannot type");
    }
}

void Terminal::resize(unsigned short columns) const {
    const winsize size{24, columns, 0, 0};
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
        throw std::runtime_error("cannot resize");
    }
}

std::string Terminal::waitFor(const std::string& text) {
    while (output_.find(text) == std::string::npos) {
        pollfd ready{master_, POLLIN, 0};
        std::array<char, 4096> bytes{};
        // Each chunk that arrives restarts the minute, which thus limits silence and not the whole
        // wait.
        const ssize_t count =
            poll(&ready, 1, 60'000) > 0 ? read(master_, bytes.data(), bytes.size()) : 0;
        if (count <= 0) {
            throw std::runtime_error(concat("no '", text, "' came after: ", output_));
        }
        output_.append(bytes.data(), static_cast<std::size_t>(count));
    }
    // With "ab> cd" held, waiting for "> " returns "ab> " and leaves "cd" for the next wait.
    const std::string seen = output_.substr(0, output_.find(text) + text.size());
    output_.erase(0, seen.size());
    return seen;
}

int Terminal::waitForExit(std::chrono::milliseconds patience) {
    // Clears child_ first, even if finish throws: the child is reaped either way, and the
    // destructor must not signal a pid that may have passed to another process.
    return finish(std::exchange(child_, 0), patience);
}

bool Terminal::hasOriginalSettings() const {
    termios now{};
    return tcgetattr(slave_, &now) == 0 && now.c_iflag == original_.c_iflag &&
           now.c_oflag == original_.c_oflag && now.c_lflag == original_.c_lflag &&
           std::ranges::equal(now.c_cc, original_.c_cc);
}

} // namespace zelk::test
