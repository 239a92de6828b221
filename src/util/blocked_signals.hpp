#pragma once

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace zelk {

/// Holds signals back for as long as it lives. It leaves `errno` as it was, as a handler must.
class BlockedSignals {
public:
    BlockedSignals(std::initializer_list<int> signals) {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : signals) {
            sigaddset(&set, signal);
        }
        sigprocmask(SIG_BLOCK, &set, &before_);
    }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;
    ~BlockedSignals() {
        sigprocmask(SIG_SETMASK, &before_, nullptr);
        errno = errno_;
    }

    const sigset_t& before() const { return before_; }

private:
    sigset_t before_{};
    int errno_ = errno;
};

} // namespace zelk
