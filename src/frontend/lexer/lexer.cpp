#include "frontend/lexer.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <utility>

namespace zelk {
namespace {

/// The bytes between tokens, but for the line break. The token list finds the `Whitespace` and
/// `Tab` tokens among them by itself.
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\x1B';
}

constexpr bool isQuote(char c) {
    return c == '"' || c == '\'';
}

} // namespace

std::shared_ptr<const TokenList> Lexer::lex(std::string source, std::string_view file) {
    SymbolTable vocabulary = std::move(symbols);
    *this = newLexer();
    symbols = std::move(vocabulary);
    file_ = file;
    if (source.size() > TokenList::maxSourceSize) {
        error(concat("source is too large (the limit is ", std::to_string(TokenList::maxSourceSize),
                     " bytes)"));
    }
    source_ = std::move(source);
    tokens_->reserveFor(source_.size());

    for (stepWhile(isBlank); !done(); stepWhile(isBlank)) {
        start_ = offset();
        next();
    }
    start_ = offset();
    createToken(TokenType::EndOfFile);
    finish();
    return tokens_;
}

SourceRange Lexer::getRelPos(std::int64_t line) const {
    return lineRange(line, offset());
}

std::string_view Lexer::getLine(std::int64_t line) const {
    const SourceRange range = lineRange(line, lastLineStop_);
    return getSource().substr(range.start, range.size());
}

SourceRange Lexer::lineRange(std::int64_t line, std::uint32_t lastStop) const {
    const auto& starts = tokens_->lineStarts();
    if (line < 1 || line > std::ssize(starts)) {
        return {};
    }
    const auto following = static_cast<std::size_t>(line);
    return {starts[following - 1], following < starts.size() ? starts[following] : lastStop};
}

void Lexer::next() {
    const char c = peek();
    if (isLetter(c) && isQuote(source_[current_ + 1])) {
        parsePrefixedString();
    } else if (isLetter(c) || c == '_') {
        parseIdentifier();
    } else if (c == '\n') {
        step();
        incLine();
    } else if (isDigit(c)) {
        parseNumber();
    } else if (isQuote(c)) {
        step();
        parseString(c, c == '"' && match("\"\"") ? StringMode::Multi : StringMode::Single);
    } else if (c == '`') {
        parseBackticks();
    } else if (c == '#') {
        parseComment();
    } else {
        parseSymbol();
    }
}

// (letter | "_") (letter | digit | "_")*
void Lexer::parseIdentifier() {
    stepWhile(isWordCharacter);
    const TokenType keyword = symbols.keywordKind(text());
    createToken(keyword == TokenType::NoMatch ? TokenType::Identifier : keyword);
}

// "`" (letter | digit | symbol)* "`"
void Lexer::parseBackticks() {
    step();
    while (!match("`")) {
        if (done()) {
            error("unexpected EOF while parsing quoted name");
        }
        if (!isAlphaNumeric(peek()) && !symbols.existsSymbol(rest().substr(0, 1))) {
            error(concat("unexpected character: '", peek(), "'"));
        }
        step();
    }
    createToken(TokenType::Identifier);
}

// "#" and the rest of its line
void Lexer::parseComment() {
    current_ = std::min(source_.find('\n', current_), source_.size());
    createToken(TokenType::Comment);
}

// The longest registered symbol, or else any one byte.
void Lexer::parseSymbol() {
    for (std::size_t size = symbols.getMaxSymbolSize(); size > 0; --size) {
        const std::string_view candidate = rest().substr(0, size);
        if (const TokenType kind = symbols.symbolKind(candidate); kind != TokenType::NoMatch) {
            current_ += candidate.size();
            createToken(kind);
            return;
        }
    }
    step();
    createToken(TokenType::Symbol);
}

void Lexer::createToken(TokenType kind) {
    if (offset() < start_) { // Only if `replace` took out more than the token had consumed.
        error("invalid state: len(tok.lexeme) != tok.pos.stop - tok.pos.start (this is most likely "
              "a compiler bug!)");
    }
    tokens_->append(kind, {start_, offset()});
}

void Lexer::incLine() {
    lastLine_ = current_;
    tokens_->startLine(offset());
}

/// Hands the lexed source to the token list. What lies beyond the cursor goes in unchanged.
void Lexer::finish() {
    // The input is searched, not the lexed source: a line feed that "\n" wrote ends no line.
    const std::size_t lineBreak = source_.find('\n', lastLine_);
    const std::size_t lineStop = lineBreak == std::string::npos ? source_.size() : lineBreak + 1;
    lastLineStop_ = static_cast<std::uint32_t>(lineStop - removed_);

    if (removed_ > 0) {
        edited_.append(source_, edited_.size() + removed_);
        source_ = std::exchange(edited_, {});
    }
    tokens_->setSource(std::exchange(source_, {}));
}

void Lexer::error(std::string_view message) {
    LexingError failure{std::string(message)};
    failure.file = file_;
    failure.lexeme = rest().substr(0, 1);
    failure.line = std::ssize(tokens_->lineStarts());
    finish();
    throw failure;
}

} // namespace zelk
