#include "main/editor/line_editor.hpp"

#include <cstdio> // Readline's header needs FILE.

#include <readline/readline.h>

// GNU Readline only draws: it is shown the buffer and works out what to change on the screen. It
// never reads a key or sets the terminal, so neither its key bindings nor an inputrc play any part.

namespace zelk {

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
    terminal_.wasResumed(); // A resumption before the prompt has spoilt nothing.
    draw();
    for (state_ = State::Editing; state_ == State::Editing;) {
        // While keys are waiting nothing is drawn, or a long paste would take quadratic time.
        while (!keyboard_.hasInput()) {
            draw();
            if (keyboard_.waitForInput()) {
                break;
            }
            if (terminal_.wasResumed()) {
                rl_forced_update_display();
            } else {
                rl_resize_terminal();
            }
        }
        const std::string key = keyboard_.readKey();
        if (const auto binding = keys_.find(key); binding != keys_.end()) {
            binding->second(buffer_);
        } else if (key.size() == 1) {
            buffer_.insert(key.front());
        }
    }
}

void LineEditor::draw() const {
    rl_replace_line(buffer_.text().c_str(), 0);
    rl_point = static_cast<int>(buffer_.cursor());
    rl_redisplay();
}

/// Moves to a fresh line below the buffer. By the time the user sees that, Ctrl+C is a signal
/// again.
void LineEditor::leaveBuffer() {
    terminal_.setSignalKeys(true);
    buffer_.lastLine();
    buffer_.end();
    draw();
    rl_crlf();
    std::fflush(rl_outstream);
}

} // namespace zelk
