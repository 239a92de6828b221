#include "main/editor/terminal.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace zelk {
namespace {

// Global, because signal handlers need them.
termios original;
volatile std::sig_atomic_t isRaw = 0;
volatile std::sig_atomic_t signalKeys = 1;
volatile std::sig_atomic_t resumed = 0;

void apply(const termios& settings) {
    const int savedErrno = errno;
    // While we are in the background, the terminal and its settings are another program's.
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (isRaw != 0 && (foreground <= 0 || foreground == getpgrp())) {
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    }
    errno = savedErrno;
}

void applyRaw() {
    termios raw = original;
    raw.c_iflag &= ~tcflag_t{ICRNL | INLCR | IGNCR | ISTRIP | IXON};
    raw.c_lflag &= ~tcflag_t{ICANON | ECHO | IEXTEN | ISIG};
    raw.c_lflag |= signalKeys != 0 ? tcflag_t{ISIG} : 0;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    apply(raw);
}

/// Sets a handler, unless the signal was meant to be ignored.
void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler != SIG_IGN) {
        action.sa_handler = handler;
        action.sa_flags = SA_RESTART | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
}

/// Lets a signal do what it does by default, but with the terminal as we found it.
void onLeave(int signal) {
    restoreTerminal();
    handle(signal, SIG_DFL);
    std::raise(signal);
    handle(signal, onLeave); // Still here: it only stopped the process.
    applyRaw();
}

void onResume(int /*signal*/) {
    resumed = 1;
    applyRaw();
}

/// Being caught is all it takes to interrupt the wait for a key.
void onResize(int /*signal*/) {}

} // namespace

RawTerminal::RawTerminal() {
    if (tcgetattr(STDIN_FILENO, &original) != 0) {
        return;
    }
    isRaw = 1;
    for (const int signal : {SIGTSTP, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
        handle(signal, onLeave);
    }
    handle(SIGCONT, onResume);
    handle(SIGWINCH, onResize);
    applyRaw();

    int waiting = 0;
    if ((original.c_iflag & ICRNL) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0) {
        translatedBytes_ = static_cast<std::size_t>(waiting);
    }
}

RawTerminal::~RawTerminal() {
    restoreTerminal();
    isRaw = 0;
}

void RawTerminal::setSignalKeys(bool enabled) {
    signalKeys = enabled ? 1 : 0;
    applyRaw();
}

bool RawTerminal::wasResumed() {
    const bool answer = resumed != 0;
    resumed = 0;
    return answer;
}

void restoreTerminal() {
    apply(original);
}

} // namespace zelk
