#pragma once

#include <cstddef>

namespace zelk {

/// While one exists, the terminal on standard input, if there is one, passes every byte on as it is
/// typed and echoes none. Its settings come back on destruction, and before a signal stops or ends
/// the process.
///
/// The terminal stays raw between two inputs as well. Otherwise it would turn a typed-ahead Enter
/// into a line feed, which submits nothing, and two inputs would merge.
class RawTerminal {
public:
    RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    ~RawTerminal();

    /// Whether Ctrl+C and Ctrl+Z raise their signals, or arrive as keys.
    void setSignalKeys(bool enabled);

    /// Whether the process has been stopped and resumed since this was last asked.
    bool wasResumed();

    /// How many bytes were already waiting when the terminal became raw, and so have a line feed
    /// where the user typed Enter.
    std::size_t translatedBytes() const { return translatedBytes_; }

private:
    std::size_t translatedBytes_ = 0;
};

/// Gives the terminal its settings back, if a `RawTerminal` has them. Safe in a signal handler.
void restoreTerminal();

} // namespace zelk
