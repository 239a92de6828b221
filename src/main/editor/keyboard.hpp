#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace zelk {

struct EndOfInput : std::runtime_error {
    EndOfInput() : runtime_error("EOF reached") {}
};

/// Reads standard input as keys. It never goes by timing or by TERM, so the same bytes are the same
/// keys on every terminal and on a pipe.
class Keyboard {
public:
    /// In the first `translatedBytes` of the input, a line feed stands for Enter.
    explicit Keyboard(std::size_t translatedBytes) : translatedBytes_(translatedBytes) {}

    /// A printable character as itself, any other key by its name ("left", "ctrl+a"), and a byte or
    /// a sequence that is no known key as the empty text. Throws `EndOfInput`.
    std::string readKey();

    /// Whether `readKey` has something to go on without waiting.
    bool hasInput() const { return waitForInput(0); }
    /// Waits until it has. Returns false if a signal came first.
    bool waitForInput() const { return waitForInput(-1); }

private:
    bool waitForInput(int milliseconds) const;
    std::string readEscapeSequence();
    char peekByte();
    char readByte();

    std::string pending_;
    std::size_t next_ = 0;
    std::size_t translatedBytes_;
};

} // namespace zelk
