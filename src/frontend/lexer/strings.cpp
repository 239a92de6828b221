/*
 * Consumes one string or character literal and appends its token, whose range includes the quotes
 * and any prefix. `parseString` asks `parseStringElement` for one element after another until it
 * meets the delimiter, and the mode decides whether backslashes and braces are special. Whatever
 * must differ from the input goes through `replace`, which moves the input cursor and the lexed
 * source together, so the token's offsets already refer to the lexed source.
 */
#include "frontend/lexer.hpp"

#include "util/text.hpp"

#include <limits>
#include <optional>

namespace zelk {
namespace {

constexpr std::string_view unexpectedEnd = "unexpected EOF while parsing string literal";
constexpr std::string_view badCharacter = "invalid character literal (length must be one!)";

/// The byte that a backslash and this letter stand for.
constexpr std::optional<char> simpleEscape(char letter) {
    switch (letter) {
    case 'a': return '\a';
    case 'b': return '\x7F'; // The byte that the backspace key sends.
    case 'e': return '\x1B';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '\'':
    case '\\': return letter;
    default: return std::nullopt;
    }
}

} // namespace

// ("r" | "b" | "f") quote string
void Lexer::parsePrefixedString() {
    // `next` comes here only when a quote follows the letter, so the second `step` yields the
    // delimiter.
    switch (const char prefix = step()) {
    case 'r': return parseString(step(), StringMode::Raw);
    case 'b': return parseString(step(), StringMode::Bytes);
    case 'f': return parseString(step(), StringMode::Format);
    default: error(concat("unknown string prefix '", prefix, "'"));
    }
}

// element* delimiter
void Lexer::parseString(char delimiter, StringMode mode) {
    const bool isCharacter = delimiter == '\'';
    // Counts elements, not bytes: the four bytes `\x41` are one element and fit a character
    // literal, while a character that takes two bytes in UTF-8 fails at the second.
    std::size_t count = 0;
    while (!done() && peek() != delimiter) {
        parseStringElement(mode);
        if (++count > 1 && isCharacter) {
            error(badCharacter);
        }
    }

    if (mode == StringMode::Multi) {
        if (!match(R"(""")")) {
            error("unexpected EOL while parsing multi-line string literal");
        }
    } else if (done()) {
        error(unexpectedEnd);
    } else if (isCharacter && count == 0) {
        error(badCharacter);
    } else {
        step();
    }
    createToken(isCharacter ? TokenType::Char : TokenType::String);
}

void Lexer::parseStringElement(StringMode mode) {
    if (mode == StringMode::Multi) {
        // The byte must be consumed first, because `incLine` takes the cursor as the start of the
        // next line.
        if (step() == '\n') {
            incLine();
        }
    } else if (mode != StringMode::Raw && peek() == '\\') {
        parseEscape();
    } else if (mode == StringMode::Format && (peek() == '{' || peek() == '}')) {
        parseBraces();
    } else {
        stepInString();
    }
}

// "{{" | "}}" | "{" byte* "}"
void Lexer::parseBraces() {
    if (check("{{") || check("}}")) {
        replace(2, rest().substr(0, 1));
        return;
    }
    if (peek() == '}') {
        error("unmatched '}' in format string");
    }
    // The first turn consumes the `{` itself. Braces do not nest here: the first `}` ends the
    // element.
    while (!match("}")) {
        if (peek() == '"') {
            error("unclosed '{' in format string");
        }
        stepInString();
    }
}

// "\" (letter | octal [octal [octal]] | "x" hex*)
void Lexer::parseEscape() {
    replace(1, "");
    if (done()) {
        error(unexpectedEnd);
    }
    const char letter = peek();
    if (const std::optional<char> byte = simpleEscape(letter)) {
        replace(1, {&*byte, 1});
    } else if (digitValue(letter) < 8) {
        parseNumericEscape(0, 8, 3);
    } else if (letter == 'x') {
        parseNumericEscape(1, 16, std::numeric_limits<std::size_t>::max());
    } else if (letter == 'u' || letter == 'U') {
        error("unicode escape sequences are not supported (yet)");
    } else {
        error(concat("invalid escape sequence '\\", letter, "'"));
    }
}

/// Replaces the number whose digits begin `firstDigit` bytes after the cursor.
void Lexer::parseNumericEscape(std::size_t firstDigit, unsigned base, std::size_t maxDigits) {
    std::size_t length = firstDigit;
    unsigned value = 0;
    for (const char digit : rest().substr(firstDigit, maxDigits)) {
        if (digitValue(digit) >= base) {
            break;
        }
        value = value * base + digitValue(digit);
        // Testing after each digit keeps `value` at 255 or less before the next multiplication, so
        // a long row of hex digits cannot overflow it. `\101` goes 1, 8, 65; `\777` fails at 511.
        if (value > 255) {
            error("escape sequence value too large (> 255)");
        }
        ++length;
    }
    const char byte = static_cast<char>(value);
    replace(length, {&byte, 1});
}

/// Consumes one byte of a literal that must end on the line where it began.
void Lexer::stepInString() {
    if (done()) {
        error(unexpectedEnd);
    }
    if (step() == '\n') {
        error("unexpected EOL while parsing string literal");
    }
}

/// Consumes `length` bytes of the input, and puts `bytes` in their place in the lexed source.
void Lexer::replace(std::size_t length, std::string_view bytes) {
    // The input bytes that `edited_` already accounts for. In `"a\n"` the backslash is at 2:
    // dropping it copies two bytes and sets `removed_` to 1, so the next call resumes at 2 + 1 =
    // 3.
    const std::size_t copied = edited_.size() + removed_;
    // `bytes` must not be longer than `length`; then `edited_` never outgrows the input and this
    // allocates once.
    edited_.reserve(source_.size());
    edited_.append(source_, copied, current_ - copied).append(bytes);
    current_ += length;
    removed_ += length - bytes.size();
}

} // namespace zelk
