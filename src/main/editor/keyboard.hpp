#pragma once

#include "main/editor/terminal.hpp"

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
    explicit Keyboard(RawTerminal& terminal) : terminal_(terminal) {}

    /// A printable character as itself, any other key by its name ("left", "ctrl+a"), and a byte or
    /// a sequence that is no known key as the empty text. Throws `EndOfInput`.
    std::string readKey();

    /// Whether `readKey` has something to go on without waiting.
    bool hasInput() const;

private:
    std::string readEscapeSequence();
    char peekByte();
    char readByte();

    RawTerminal& terminal_;
    std::string pending_;
    std::size_t next_ = 0;
};

} // namespace zelk
