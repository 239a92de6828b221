#pragma once

#include "support/scratch_directory.hpp"

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <ostream>
#include <string>

// Running the real program. Commands are shell commands in which `zelk` names the one just built.

namespace zelk::test {

struct Outcome {
    int status; ///< As a shell gives it: 128 and the number of a signal that ended the process.
    std::string out;
    std::string err;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* stream);

/// How long a command may take to end. After that it is killed, and the wait for it throws.
inline constexpr std::chrono::minutes defaultPatience{3};

/// Runs a command to its end in a directory, with `input` coming through a pipe.
Outcome run(const ScratchDirectory& directory, const std::string& command,
            const std::string& input = "", std::chrono::milliseconds patience = defaultPatience);

/// A command running in a pseudo-terminal. A test waits for its output, never for a fixed time, and
/// the wait throws if that does not come within a minute.
class Terminal {
public:
    /// `typedAhead` is typed before the command starts.
    Terminal(const ScratchDirectory& directory, const std::string& command,
             const std::string& typedAhead = "");
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal();

    void type(const std::string& keys) const;
    void resize(unsigned short columns) const;
    /// Consumes the output up to the end of `text`, and returns it.
    std::string waitFor(const std::string& text);
    int waitForExit(std::chrono::milliseconds patience = defaultPatience);
    bool hasOriginalSettings() const;

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = 0;
    termios original_{};
    std::string output_;
};

} // namespace zelk::test
