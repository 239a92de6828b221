#include "main/editor/keyboard.hpp"

#include "util/text.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace zelk {
namespace {

/// What follows ESC, as xterm sends it and as other common terminals do.
constexpr std::pair<std::string_view, std::string_view> sequences[] = {
    {"[A", "up"},
    {"[B", "down"},
    {"[C", "right"},
    {"[D", "left"},
    {"OA", "up"},
    {"OB", "down"},
    {"OC", "right"},
    {"OD", "left"},
    {"[H", "home"},
    {"OH", "home"},
    {"[1~", "home"},
    {"[7~", "home"},
    {"[F", "end"},
    {"OF", "end"},
    {"[4~", "end"},
    {"[8~", "end"},
    {"[3~", "delete"},
    {"[5~", "pageup"},
    {"[6~", "pagedown"},
    {"[1;5A", "ctrl+up"},
    {"[1;5B", "ctrl+down"},
    {"Oa", "ctrl+up"},
    {"Ob", "ctrl+down"},
    {"[5;5~", "ctrl+pageup"},
    {"[6;5~", "ctrl+pagedown"},
    {"[5^", "ctrl+pageup"},
    {"[6^", "ctrl+pagedown"},
};

/// Whether a sequence goes on after its latest byte. Some terminals bend the standard here: they
/// end a shifted key with "$", or send F1 as "[[A".
bool continues(std::string_view sequence) {
    const char last = sequence.back();
    return sequence.size() == 1 || sequence == "[[" || (last < '@' && last != '$');
}

} // namespace

std::string Keyboard::readKey() {
    const char byte = readByte();
    switch (byte) {
    case '\r': return "enter";
    case '\b':
    case '\x7F': return "backspace";
    case '\x1B': return readEscapeSequence();
    default: break;
    }
    if (byte >= 1 && byte <= 26) {
        return concat("ctrl+", static_cast<char>('a' + byte - 1));
    }
    return isPrintable(byte) ? std::string{byte} : std::string{};
}

/// A byte that cannot belong to the sequence is left for the next key, so that neither a lone ESC
/// nor a broken sequence swallows an Enter.
std::string Keyboard::readEscapeSequence() {
    if (peekByte() != '[' && peekByte() != 'O') {
        return {};
    }
    std::string sequence(1, readByte());
    while (continues(sequence) && isPrintable(peekByte())) {
        sequence += readByte();
    }
    for (const auto& [code, name] : sequences) {
        if (code == sequence) {
            return std::string(name);
        }
    }
    return {};
}

bool Keyboard::hasInput() const {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return next_ < pending_.size() || poll(&input, 1, 0) > 0;
}

char Keyboard::peekByte() {
    while (next_ == pending_.size()) {
        // What is typed at a terminal after the last input is the shell's, so it is not read ahead.
        pending_.resize(isatty(STDIN_FILENO) != 0 ? 1 : 4096);
        const ssize_t count = read(STDIN_FILENO, pending_.data(), pending_.size());
        const bool tryAgain = count < 0 && (errno == EINTR || errno == EAGAIN);
        pending_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        next_ = 0;
        if (tryAgain) {
            terminal_.wait();
        } else if (count <= 0) {
            throw EndOfInput();
        }
    }
    return pending_[next_];
}

char Keyboard::readByte() {
    const char byte = peekByte();
    ++next_;
    return terminal_.asTyped(byte);
}

} // namespace zelk
