#pragma once

#include <cstddef>
#include <string>

namespace zelk {

/// The text being typed, its lines joined with "\n", and the cursor in it.
class EditBuffer {
public:
    const std::string& text() const { return text_; }
    std::size_t cursor() const { return cursor_; }

    /// Replaces the text, and puts the cursor at its end.
    void assign(std::string text);
    void insert(char c) { text_.insert(cursor_++, 1, c); }
    /// At the start of a line, joins it to the one before.
    void backspace();
    void deleteUnderCursor();

    // These stay on the cursor's line.
    void left();
    void right();
    void home() { cursor_ = lineStart(cursor_); }
    void end() { cursor_ = lineEnd(cursor_); }

    // These keep the cursor's column, as far as the other line is long enough.
    void previousLine();
    /// On the last line, adds a new one.
    void nextLine();
    void firstLine() { moveToLineAt(0); }
    void lastLine() { moveToLineAt(text_.size()); }

private:
    std::size_t lineStart(std::size_t position) const;
    std::size_t lineEnd(std::size_t position) const;
    void moveToLineAt(std::size_t position);

    std::string text_;
    std::size_t cursor_ = 0;
};

} // namespace zelk
