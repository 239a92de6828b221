#pragma once

#include "frontend/lexer/symbol_table.hpp"
#include "frontend/meta/errors.hpp"
#include "frontend/meta/token_list.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zelk {

/// Turns source text into tokens. One lexer serves any number of inputs.
///
/// Escape sequences and doubled braces in string literals are replaced by the byte that they stand
/// for. The result is the *lexed source*, and every offset that leaves the lexer refers to it.
class Lexer {
public:
    /// The keywords and symbols to recognise. A new lexer knows none.
    SymbolTable symbols = newSymbolTable();

    /// The tokens of `source`, the last of which is `EndOfFile`. Throws `LexingError`.
    std::shared_ptr<const TokenList> lex(std::string source, std::string_view file);

    // For error reports. These describe the latest input, whether or not it was lexed to its end,
    // and give an empty result for a line that does not exist.

    std::string_view getSource() const { return tokens_->source(); }
    /// The bytes of a line with its line break, as far as the lexer came.
    SourceRange getRelPos(std::int64_t line) const;
    /// The text of a line with its line break, whole even if the lexer stopped in it.
    std::string_view getLine(std::int64_t line) const;

private:
    enum class StringMode { Single, Multi, Raw, Bytes, Format };

    // lexer.cpp
    void next();
    void parseIdentifier();
    void parseBackticks();
    void parseComment();
    void parseSymbol();
    void createToken(TokenType kind);
    void incLine();
    void finish();
    SourceRange lineRange(std::int64_t line, std::uint32_t lastStop) const;
    [[noreturn]] void error(std::string_view message);

    // numbers.cpp
    void parseNumber();
    TokenType parseDecimal();
    TokenType parseBinary();
    TokenType parseOctal();
    TokenType parseHex();
    void parseDigits(unsigned base, std::string_view baseName);
    void padBinary();

    // strings.cpp
    void parsePrefixedString();
    void parseString(char delimiter, StringMode mode);
    void parseStringElement(StringMode mode);
    void parseBraces();
    void parseEscape();
    void parseNumericEscape(std::size_t firstDigit, unsigned base, std::size_t maxDigits);
    void stepInString();
    void replace(std::size_t length, std::string_view bytes);

    // The cursor. At the end of the input `peek` yields NUL, which is in no character class.
    bool done() const { return current_ >= source_.size(); }
    char peek() const { return source_[current_]; }
    char step() { return source_[current_++]; }
    std::string_view rest() const { return std::string_view(source_).substr(current_); }
    bool check(std::string_view text) const { return rest().starts_with(text); }
    bool match(std::string_view text) {
        const bool found = check(text);
        current_ += found ? text.size() : 0;
        return found;
    }
    void stepWhile(bool (*belongs)(char)) {
        while (belongs(peek())) {
            ++current_;
        }
    }
    /// Where the cursor stands in the lexed source.
    std::uint32_t offset() const { return static_cast<std::uint32_t>(current_ - removed_); }
    /// The text of the token being lexed, which must not be a string.
    std::string_view text() const { return {&source_[start_ + removed_], offset() - start_}; }

    std::string file_;
    std::shared_ptr<TokenList> tokens_ = std::make_shared<TokenList>();

    // The input as it was given, until `finish` hands it on, and positions in it.
    std::string source_;
    std::size_t current_ = 0;
    std::size_t lastLine_ = 0; ///< Where the cursor's line begins.

    // The lexed source, and positions in that. It is `edited_` followed by the rest of `source_`,
    // so a source without escape sequences is never copied, and one with many is copied once.
    std::string edited_;
    std::size_t removed_ = 0;        ///< By how many bytes the replacements have shortened it.
    std::uint32_t start_ = 0;        ///< Where the token being lexed begins.
    std::uint32_t lastLineStop_ = 0; ///< Where the line on which lexing stopped ends.
};

inline Lexer newLexer() {
    return {};
}

} // namespace zelk
