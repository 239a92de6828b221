/*
 * Keeps the language's fixed words in constant tables and enters them in a lexer's symbol table.
 * Punctuation and operator characters go in through `addSymbol`, words such as `while` through
 * `addKeyword`. A new word needs only a row here, provided that its token kind exists.
 */
#include "main/vocabulary.hpp"

#include <string_view>

namespace zelk {
namespace {

using enum TokenType;

// `text` views a string literal, so it stays valid for the whole run.
struct Word {
    std::string_view text;
    TokenType kind;
};

constexpr Word punctuation[] = {
    {"{", LeftBrace},    {"}", RightBrace}, {"(", LeftParen}, {")", RightParen}, {"[", LeftBracket},
    {"]", RightBracket}, {".", Dot},        {",", Comma},     {";", Semicolon},
};

// A kind need not be spelled like its word: `fn` is `Function`, and `nan` is `NotANumber`.
constexpr Word keywords[] = {
    {"type", Type},
    {"enum", Enum},
    {"case", Case},
    {"operator", Operator},
    {"generator", Generator},
    {"fn", Function},
    {"coroutine", Coroutine},
    {"break", Break},
    {"continue", Continue},
    {"while", While},
    {"for", For},
    {"foreach", Foreach},
    {"if", If},
    {"else", Else},
    {"await", Await},
    {"defer", Defer},
    {"try", Try},
    {"except", Except},
    {"finally", Finally},
    {"raise", Raise},
    {"assert", Assert},
    {"const", Const},
    {"let", Let},
    {"var", Var},
    {"import", Import},
    {"yield", Yield},
    {"return", Return},
    {"nan", NotANumber},
    {"inf", Infinity},
    {"nil", Nil},
    {"true", True},
    {"false", False},
    {"ref", Ref},
    {"ptr", Ptr},
};

// Any byte lexes as a `Symbol`. Being listed here is what lets it stand between backticks.
constexpr std::string_view operatorCharacters[] = {">", "<", "=", "~", "/", "+",
                                                   "-", "_", "*", "?", "@", ":"};

} // namespace

void fillSymbolTable(Lexer& lexer) {
    for (const auto& [text, kind] : punctuation) {
        lexer.symbols.addSymbol(text, kind);
    }
    for (const auto& [text, kind] : keywords) {
        lexer.symbols.addKeyword(text, kind);
    }
    // The kind alone cannot tell `+` from `-` afterwards, as both are entered as `Symbol`.
    for (const std::string_view text : operatorCharacters) {
        lexer.symbols.addSymbol(text, Symbol);
    }
}

} // namespace zelk
