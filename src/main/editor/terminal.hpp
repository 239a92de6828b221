#pragma once

namespace zelk {

/// While one exists, the terminal on standard input, if there is one, passes every byte on as it is
/// typed and echoes none. Its settings come back on destruction, and before the usual signals stop
/// or end the process.
///
/// The terminal stays raw between two inputs as well. Otherwise it would turn a typed-ahead Enter
/// into a line feed, which submits nothing, and two inputs would merge.
class RawTerminal {
public:
    /// What can spoil the picture on the screen.
    enum class Event { None, Resumed, Resized };

    RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    ~RawTerminal();

    /// Whether Ctrl+C and Ctrl+Z raise their signals, or arrive as keys. In the background, this
    /// stops the process until it is brought to the foreground.
    void setSignalKeys(bool enabled);

    /// Returns when there is input or an event.
    void wait() const;
    /// What has happened since this was last called.
    Event takeEvent();

    /// The byte that the user typed, given each byte read in turn. They differ only for what was
    /// typed while the terminal was not raw: before the start, or while the process was stopped.
    char asTyped(char byte);
};

/// Gives the terminal its settings back, if a `RawTerminal` has them. Safe in a signal handler.
void restoreTerminal();

} // namespace zelk
