/*
 * Edits text of one or more lines kept in a single string, with the cursor as a byte offset into
 * it. Line bounds are searched for whenever they are needed, so there is no line table to keep in
 * step. The cursor may stand anywhere from 0 to the size of the text, where the size means behind
 * the last byte.
 */
#include "main/editor/edit_buffer.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zelk {

void EditBuffer::assign(std::string text) {
    text_ = std::move(text);
    cursor_ = text_.size();
}

// Unlike deleteUnderCursor and left, this crosses line breaks: at the start of a line it erases
// the break and joins the two lines.
void EditBuffer::backspace() {
    if (cursor_ > 0) {
        text_.erase(--cursor_, 1);
    }
}

void EditBuffer::deleteUnderCursor() {
    if (cursor_ < lineEnd(cursor_)) {
        text_.erase(cursor_, 1);
    }
}

void EditBuffer::left() {
    if (cursor_ > lineStart(cursor_)) {
        --cursor_;
    }
}

void EditBuffer::right() {
    if (cursor_ < lineEnd(cursor_)) {
        ++cursor_;
    }
}

void EditBuffer::previousLine() {
    if (const std::size_t start = lineStart(cursor_); start > 0) {
        // The byte before the start of this line is the break that ends the previous one, and so
        // belongs to that line.
        moveToLineAt(start - 1);
    }
}

void EditBuffer::nextLine() {
    const std::size_t stop = lineEnd(cursor_);
    // Moving down from the last line adds an empty one, so there is always a line to move to.
    if (stop == text_.size()) {
        text_ += '\n';
    }
    moveToLineAt(stop + 1);
}

std::size_t EditBuffer::lineStart(std::size_t position) const {
    // Looks only at the bytes before the position, so a position on a line break still belongs to
    // the line it ends. In "ab\ncd", position 2 gives 0 and position 4 gives 3.
    const std::size_t lineBreak = std::string_view(text_).substr(0, position).rfind('\n');
    return lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
}

std::size_t EditBuffer::lineEnd(std::size_t position) const {
    // A failed search returns npos, the largest value, so the minimum turns it into the end of the
    // text.
    return std::min(text_.find('\n', position), text_.size());
}

void EditBuffer::moveToLineAt(std::size_t position) {
    // Keeps the column where the new line is long enough. In "abcd\nxy" with the cursor at 3,
    // moving down aims at 5 + 3 = 8 and stops at 7, the end of the line.
    const std::size_t column = cursor_ - lineStart(cursor_);
    cursor_ = std::min(lineStart(position) + column, lineEnd(position));
}

} // namespace zelk
