#include "main/editor/terminal.hpp"

#include "util/blocked_signals.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace zelk {
namespace {

// Global, because signal handlers need them.
termios original;
std::atomic<bool> isActive = false;
std::atomic<bool> signalKeys = true;
std::atomic<bool> resumed = false;
std::atomic<bool> resized = false;
std::atomic<int> translatedBytes = 0; ///< How many of the waiting bytes came in while not raw.

termios rawSettings() {
    termios raw = original;
    raw.c_iflag &= ~tcflag_t{ICRNL | INLCR | IGNCR | ISTRIP | IXON};
    raw.c_lflag &= ~tcflag_t{ICANON | ECHO | IEXTEN | ISIG};
    raw.c_lflag |= signalKeys ? tcflag_t{ISIG} : 0;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

/// Does nothing in the background, where the terminal is another program's.
void makeRaw() {
    const BlockedSignals blocked{SIGTSTP, SIGCONT};
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    termios before{};
    if (!isActive || (foreground > 0 && foreground != getpgrp()) ||
        tcgetattr(STDIN_FILENO, &before) != 0) {
        return;
    }
    const termios raw = rawSettings();
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    int waiting = 0;
    if ((before.c_iflag & ICRNL) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0) {
        translatedBytes = waiting;
    }
}

/// Like any call that controls the terminal, this one stops a process in the background.
void awaitForeground() {
    tcdrain(STDIN_FILENO);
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
    makeRaw();
}

void onResume(int /*signal*/) {
    resumed = true;
    makeRaw();
}

void onResize(int /*signal*/) {
    resized = true;
}

} // namespace

RawTerminal::RawTerminal() {
    awaitForeground(); // Until then, the settings may be those of a shell's own line editor.
    if (tcgetattr(STDIN_FILENO, &original) != 0) {
        return;
    }
    isActive = true;
    for (const int signal : {SIGTSTP, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT, SIGXCPU}) {
        handle(signal, onLeave);
    }
    handle(SIGCONT, onResume);
    handle(SIGWINCH, onResize);
    makeRaw();
}

RawTerminal::~RawTerminal() {
    const BlockedSignals blocked{SIGTSTP, SIGCONT};
    restoreTerminal();
    isActive = false;
}

void RawTerminal::setSignalKeys(bool enabled) {
    if (isActive) {
        signalKeys = enabled;
        awaitForeground();
        makeRaw();
    }
}

void RawTerminal::wait() const {
    // The signals get through only inside `ppoll`, so none can slip in between test and wait.
    const BlockedSignals blocked{SIGTSTP, SIGCONT, SIGWINCH};
    if (!resumed && !resized) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        ppoll(&input, 1, nullptr, &blocked.before());
    }
}

RawTerminal::Event RawTerminal::takeEvent() {
    const bool wasResized = resized.exchange(false);
    if (!resumed) {
        return wasResized ? Event::Resized : Event::None;
    }
    awaitForeground();
    resumed = false;
    makeRaw();
    return Event::Resumed;
}

char RawTerminal::asTyped(char byte) {
    if (translatedBytes == 0) {
        return byte;
    }
    --translatedBytes;
    // Enter has become a line feed, and the end-of-file key a NUL.
    return byte == '\n' ? '\r' : byte == '\0' ? static_cast<char>(original.c_cc[VEOF]) : byte;
}

void restoreTerminal() {
    // A shell may have taken the terminal back already, if it saw our parent stop first. So what
    // decides is not who has it, but whether the settings on it are still ours.
    const BlockedSignals blocked{SIGTTOU};
    termios now{};
    if (isActive && tcgetattr(STDIN_FILENO, &now) == 0 && now.c_iflag == rawSettings().c_iflag &&
        (now.c_lflag | ISIG) == (rawSettings().c_lflag | ISIG)) {
        tcsetattr(STDIN_FILENO, TCSANOW, &original);
    }
}

} // namespace zelk
