/*
 * Turns errors into coloured reports, each with a text for standard error and one for standard
 * output, and prints them. Errors with a place in the source share one layout, which fetches the
 * offending line from the lexer and underlines it. File read failures share another. Control bytes
 * are judged separately for each stream, since either may be redirected without the other.
 */
#include "main/reports.hpp"

#include "main/colours.hpp"
#include "util/text.hpp"

#include <unistd.h>

#include <cstdio>

namespace zelk {
namespace {

using namespace colour;

// The views own nothing, so a `Location` must not outlive the error it was made from.
struct Location {
    std::string_view file;
    std::string_view module;
    std::int64_t lineNo;
    std::string_view lexeme;
};

/// A line without the blanks around it, and with any line end inside it spelled out.
std::string displayed(std::string_view line) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    // In a blank line nothing is found, and `npos + 1` wraps to 0, which leaves the line empty.
    // The next step then has to skip its search, whose `npos` is no usable prefix length.
    line = line.substr(0, line.find_last_not_of(blanks) + 1);
    line.remove_prefix(line.empty() ? 0 : line.find_first_not_of(blanks));
    std::string text;
    for (const char& c : line) {
        text += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string_view(&c, 1);
    }
    return text;
}

/// Text from a source or a path, for a stream. A terminal would obey its control bytes, so there
/// they are spelled out. A pipe or a file gets them as they are.
std::string harmless(std::string_view text, int stream) {
    if (isatty(stream) == 0) {
        return std::string(text);
    }
    std::string shown;
    for (const char c : text) {
        // Where `char` is signed, the byte 0xC3 would be -61, less than a space, and UTF-8 text
        // would be spelled out as if it were control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && c != '\t' && c != '\n') || byte == 0x7F) {
            shown += concat("\\x", hexDigits(byte));
        } else {
            shown += c;
        }
    }
    return shown;
}

/// A value in the first line of a report.
std::string quoted(std::string_view value) {
    // Leaves the colour yellow, so the caller sets its own again afterwards.
    return concat(yellow, "'", harmless(value, STDERR_FILENO), "'");
}

Report located(std::string_view activity, const Location& at, const ZelkException& error,
               const Lexer& lexer) {
    constexpr std::string_view label = "Source line: ";
    // The row of carets is indented by the label's 13 characters, so it starts under the first
    // character of the trimmed line.
    const std::string carets(lexer.getRelPos(at.lineNo).size(), '^');
    const std::string line = harmless(displayed(lexer.getLine(at.lineNo)), STDOUT_FILENO);
    return {
        .err = concat(red, "A fatal error occurred while ", activity, " ", quoted(at.file), red,
                      ", module ", quoted(at.module), red, ", line ", yellow,
                      std::to_string(at.lineNo), red, " at ", quoted(at.lexeme), red, ": ", green,
                      harmless(error.message(), STDERR_FILENO), reset, "\n"),
        .out = concat(blue, label, plain, line, reset, "\n", cyan, std::string(label.size(), ' '),
                      carets, reset, "\n"),
    };
}

Report readFailure(std::string_view path, std::string_view reason) {
    return {.err = concat("An error occurred while trying to read ", quoted(path), red, ": ",
                          harmless(reason, STDERR_FILENO), reset, "\n")};
}

// Goes by the text's size, so a NUL does not cut it short.
void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

void print(const Report& report) {
    // Each write is flushed, so where both streams share a terminal the message comes before the
    // source line.
    write(stderr, report.err);
    write(stdout, report.out);
}

Report locatedReport(const LexingError& error, const Lexer& lexer) {
    // The file also stands in as the module here, whereas a `CompileError` brings its own.
    return located("parsing", {error.file, error.file, error.line, error.lexeme}, error, lexer);
}

Report locatedReport(const ParseError& error, const Lexer& lexer) {
    return located("parsing", {error.file, error.file, error.token.line, error.token.lexeme}, error,
                   lexer);
}

Report locatedReport(const CompileError& error, const Lexer& lexer) {
    return located("compiling", {error.file, error.module, error.token.line, error.token.lexeme},
                   error, lexer);
}

Report serializationReport(const SerializationError& error) {
    return {.err = concat(red, "A fatal error occurred while (de-)serializing", quoted(error.file),
                          green, ": ", error.message(), reset, "\n")};
}

Report readFailureReport(std::string_view path, const IOError& error) {
    return readFailure(path, error.what());
}

Report readFailureReport(std::string_view path, const std::system_error& error) {
    const std::error_code code = error.code();
    // A code of zero counts as false and gets no message, only " [errno 0]".
    return readFailure(
        path, concat(code ? code.message() : "", " [errno ", std::to_string(code.value()), "]"));
}

Report unhandledReport(std::string_view message, std::string_view typeName) {
    return {.err = concat("Error: unhandled exception: ", message, " [", typeName, "]\n")};
}

} // namespace zelk
