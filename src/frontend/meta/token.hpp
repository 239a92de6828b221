#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zelk {

// clang-format off
#define ZELK_TOKEN_TYPES(X)                                                                        \
    /* Keywords */                                                                                 \
    X(True) X(False) X(Infinity) X(NotANumber) X(Nil) X(If) X(Else) X(While) X(For) X(Function)    \
    X(Break) X(Continue) X(Var) X(Let) X(Const) X(Return) X(Coroutine) X(Generator) X(Import)      \
    X(Raise) X(Assert) X(Await) X(Foreach) X(Yield) X(Defer) X(Try) X(Except) X(Finally) X(Type)   \
    X(Operator) X(Case) X(Enum) X(From) X(Ptr) X(Ref)                                              \
    /* Literals and names */                                                                       \
    X(Integer) X(Float) X(String) X(Identifier) X(Binary) X(Octal) X(Hex) X(Char)                  \
    /* Punctuation */                                                                              \
    X(LeftParen) X(RightParen) X(LeftBrace) X(RightBrace) X(LeftBracket) X(RightBracket)           \
    X(Dot) X(Semicolon) X(Comma)                                                                   \
    /* The rest. No token is of kind NoMatch: it is what a failed lookup yields. */                \
    X(EndOfFile) X(NoMatch) X(Comment) X(Symbol) X(Whitespace) X(Tab)
// clang-format on

enum class TokenType : std::uint8_t {
#define X(name) name,
    ZELK_TOKEN_TYPES(X)
#undef X
};

constexpr std::string_view toString(TokenType kind) {
#define X(name) #name,
    constexpr std::array names{ZELK_TOKEN_TYPES(X)};
#undef X
    return names[static_cast<std::size_t>(kind)];
}

/// The bytes of the lexed source from `start` up to, but not including, `stop`.
struct SourceRange {
    std::uint32_t start = 0;
    std::uint32_t stop = 0;

    constexpr std::uint32_t size() const { return stop - start; }
    bool operator==(const SourceRange&) const = default;
};

/// One token, as a `TokenList` hands it out. The lexeme lives as long as that list.
struct Token {
    TokenType kind{};
    std::string_view lexeme;
    std::int64_t line = 0; ///< The line on which the token ends, counted from 1.
    SourceRange pos;

    /// Tokens are equal when they read the same, wherever they stand.
    bool operator==(const Token& other) const {
        return kind == other.kind && lexeme == other.lexeme;
    }
};

} // namespace zelk
