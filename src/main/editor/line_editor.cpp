#include "main/editor/line_editor.hpp"

#include <cstdio> // Readline's header needs FILE.

#include <readline/readline.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

// GNU Readline only draws: it is shown the buffer and works out what to change on the screen. It
// never reads a key or sets the terminal, so neither its key bindings nor an inputrc play any part.

namespace zelk {
namespace {

constexpr const char* cursorUp = "\x1B[A";
constexpr const char* eraseFromThisRow = "\r\x1B[J";

struct Screen {
    std::size_t rows;
    std::size_t columns;
};

Screen screenSize() {
    int rows = 0;
    int columns = 0;
    rl_get_screen_size(&rows, &columns);
    return {static_cast<std::size_t>(std::max(rows, 1)),
            static_cast<std::size_t>(std::max(columns, 1))};
}

/// Has Readline take the screen's size, as far as it can work with it: it divides by a third of the
/// columns, of which it may keep one free, and holds the number of cells in an `int`.
void measureScreen() {
    rl_reset_screen_size();
    const Screen screen = screenSize();
    const std::size_t rows = std::min<std::size_t>(screen.rows, INT16_MAX);
    const std::size_t columns = std::clamp<std::size_t>(screen.columns, 4, UINT16_MAX);
    if (rows != screen.rows || columns != screen.columns) {
        rl_set_screen_size(static_cast<int>(rows), static_cast<int>(columns));
    }
}

/// Whether a line of a text reaches the right edge, if the first begins at `column`.
bool wraps(std::string_view text, std::size_t column, Screen screen) {
    return std::ranges::any_of(text, [&](char c) {
        column = c == '\n' ? 0 : column + 1;
        return column >= screen.columns;
    });
}

/// How many bytes of a text fit on a screen, if they begin at `column` of its first row.
std::size_t bytesThatFit(std::string_view text, std::size_t column, Screen screen) {
    for (std::size_t count = 0; count < text.size(); ++count) {
        if (text[count] == '\n' || ++column >= screen.columns) {
            column = 0;
            if (--screen.rows == 0) {
                return count;
            }
        }
    }
    return text.size();
}

} // namespace

LineEditor::LineEditor() {
    rl_change_environment = 0;
    rl_read_init_file("/dev/null"); // Takes the place of the user's inputrc.
    rl_initialize();
    rl_tty_set_echoing(1);
}

void LineEditor::populateDefaults() {
    bindKey("backspace", &EditBuffer::backspace);
    bindKey("delete", &EditBuffer::deleteUnderCursor);
    bindKey("left", &EditBuffer::left);
    bindKey("right", &EditBuffer::right);
    bindKey("home", &EditBuffer::home);
    bindKey("end", &EditBuffer::end);
    bindKey("ctrl+up", &EditBuffer::previousLine);
    bindKey("ctrl+down", &EditBuffer::nextLine);
    bindKey("ctrl+pageup", &EditBuffer::firstLine);
    bindKey("ctrl+pagedown", &EditBuffer::lastLine);
    bindKey("enter", [this](EditBuffer&) { state_ = State::Submitted; });
    bindKey("ctrl+c", [this](EditBuffer&) { state_ = State::Quit; });
    bindKey("ctrl+d", [this](EditBuffer& buffer) {
        if (buffer.text().empty()) {
            state_ = State::Quit;
        }
    });
}

void LineEditor::bindHistory(History& history) {
    bindKey("up", std::bind_front(&History::previous, &history));
    bindKey("down", std::bind_front(&History::next, &history));
    bindKey("pageup", std::bind_front(&History::oldest, &history));
    bindKey("pagedown", std::bind_front(&History::newest, &history));
}

std::string LineEditor::read() {
    terminal_.setSignalKeys(false);
    terminal_.takeEvent(); // Whatever happened before the prompt has spoilt nothing.
    buffer_ = {};
    measureScreen();
    beginDrawing();
    try {
        edit();
    } catch (const EndOfInput&) {
        leaveBuffer();
        throw;
    }
    leaveBuffer();

    if (state_ == State::Quit) {
        onQuit_();
        return {};
    }
    if (history_) {
        history_->store(buffer_.text());
    }
    return buffer_.text();
}

void LineEditor::edit() {
    draw();
    for (state_ = State::Editing; state_ == State::Editing;) {
        awaitKey();
        const std::string key = keyboard_.readKey();
        if (const auto binding = keys_.find(key); binding != keys_.end()) {
            binding->second(buffer_);
        } else if (key.size() == 1) {
            buffer_.insert(key.front());
        }
    }
}

/// While keys are waiting nothing is drawn, so that a long paste is not drawn once for each byte.
void LineEditor::awaitKey() {
    while (true) {
        switch (terminal_.takeEvent()) {
        case RawTerminal::Event::Resized: eraseAfterResize(); break;
        case RawTerminal::Event::Resumed:
            measureScreen();
            rl_forced_update_display();
            break;
        case RawTerminal::Event::None: break;
        }
        if (keyboard_.hasInput()) {
            return;
        }
        draw();
        terminal_.wait();
    }
}

/// The next `draw` starts with the prompt, on the cursor's row.
void LineEditor::beginDrawing() {
    hasWrapped_ = false;
    rl_set_prompt(prompt.c_str());
    rl_on_new_line();
}

/// Readline erases as many rows as it drew. But a terminal that is widened may join each row that
/// has ever wrapped with the next, and then earlier output would go too. So in that case this goes
/// up only as far as the text before the cursor reaches when it is all joined.
void LineEditor::eraseAfterResize() {
    const std::size_t oldColumns = screenSize().columns;
    measureScreen();
    const std::size_t columns = screenSize().columns;
    if (hasWrapped_ && columns > oldColumns && rl_get_termcap("up") != nullptr) {
        std::string joined = prompt + std::string(rl_line_buffer, rl_line_buffer + rl_point);
        std::erase(joined, '\n');
        for (std::size_t cells = columns; cells < joined.size(); cells += columns) {
            std::fputs(cursorUp, rl_outstream);
        }
        std::fputs(eraseFromThisRow, rl_outstream);
    } else {
        rl_clear_visible_line();
    }
    beginDrawing();
}

/// Readline cannot go back to a row that has left the screen. So of a buffer that is taller, it is
/// shown only one screenful, which holds the cursor.
void LineEditor::draw() {
    const Screen screen = screenSize();
    std::string_view shown = buffer_.text();
    std::size_t cursor = buffer_.cursor();
    while (cursor > bytesThatFit(shown, prompt.size(), screen)) {
        const std::size_t topRow = bytesThatFit(shown, prompt.size(), {1, screen.columns}) + 1;
        shown.remove_prefix(topRow);
        cursor -= topRow;
    }
    shown = shown.substr(0, bytesThatFit(shown, prompt.size(), screen));
    hasWrapped_ = hasWrapped_ || wraps(shown, prompt.size(), screen);
    rl_replace_line(std::string(shown).c_str(), 0);
    rl_point = static_cast<int>(cursor);
    rl_redisplay();
}

/// Moves to a fresh line below the buffer. Ctrl+C is a signal again before the user sees that.
void LineEditor::leaveBuffer() {
    terminal_.setSignalKeys(true);
    buffer_.lastLine();
    buffer_.end();
    draw();
    rl_crlf();
    std::fflush(rl_outstream);
}

} // namespace zelk
