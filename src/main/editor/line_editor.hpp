#pragma once

#include "main/editor/edit_buffer.hpp"
#include "main/editor/history.hpp"
#include "main/editor/keyboard.hpp"
#include "main/editor/terminal.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zelk {

/// Reads inputs from standard input, and shows them on standard output as they are edited.
/// It holds the terminal for as long as it lives, so there can be only one at a time.
class LineEditor {
public:
    using KeyHandler = std::function<void(EditBuffer&)>;

    LineEditor();

    std::string prompt;

    /// Binds the keys that edit, move, submit and quit. Moves between lines take Ctrl.
    void populateDefaults();
    /// From now on, every submitted input is stored.
    History& plugHistory() { return history_.emplace(); }
    /// Binds Up, Down, PageUp and PageDown.
    void bindHistory(History& history);
    /// `key` is a name that `Keyboard` gives.
    void bindKey(const std::string& key, KeyHandler handler) { keys_[key] = std::move(handler); }
    void bindQuit(std::function<void()> handler) { onQuit_ = std::move(handler); }

    /// The next input, or the empty text after a quit. Throws `EndOfInput`.
    std::string read();

private:
    enum class State { Editing, Submitted, Quit };

    void edit();
    void awaitKey();
    void beginDrawing();
    void eraseAfterResize();
    void draw();
    void leaveBuffer();

    RawTerminal terminal_;
    Keyboard keyboard_{terminal_};
    EditBuffer buffer_;
    std::optional<History> history_;
    std::map<std::string, KeyHandler> keys_;
    std::function<void()> onQuit_ = [] {};
    State state_ = State::Editing;
    bool hasWrapped_ = false; ///< Whether a row has wrapped since `beginDrawing`.
};

inline std::unique_ptr<LineEditor> newLineEditor() {
    return std::make_unique<LineEditor>();
}

} // namespace zelk
