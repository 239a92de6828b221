#include "main/editor/line_editor.hpp"

#include <cstdio> // Readline's header needs FILE.

#include <readline/readline.h>

#include <algorithm>
#include <string_view>

// GNU Readline only draws: it is shown the buffer and works out what to change on the screen. It
// never reads a key or sets the terminal, so neither its key bindings nor an inputrc play any part.

namespace zelk {
namespace {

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
    rl_reset_screen_size();
    rl_set_prompt(prompt.c_str());
    rl_on_new_line();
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
        case RawTerminal::Event::Resized: rl_resize_terminal(); break;
        case RawTerminal::Event::Resumed:
            rl_reset_screen_size();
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

/// Readline cannot go back to a row that has left the screen. So of a buffer that is taller, it is
/// shown only one screenful, which holds the cursor.
void LineEditor::draw() const {
    const Screen screen = screenSize();
    std::string_view shown = buffer_.text();
    std::size_t cursor = buffer_.cursor();
    while (cursor > bytesThatFit(shown, prompt.size(), screen)) {
        const std::size_t topRow = bytesThatFit(shown, prompt.size(), {1, screen.columns}) + 1;
        shown.remove_prefix(topRow);
        cursor -= topRow;
    }
    rl_replace_line(
        std::string(shown.substr(0, bytesThatFit(shown, prompt.size(), screen))).c_str(), 0);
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
