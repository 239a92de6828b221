#include "frontend/lexer.hpp"

#include "util/text.hpp"

// The lexer only finds where a number ends. The compiler reads its value and its size suffix.

namespace zelk {

// digit (binary | octal | hex | decimal) ["'" (letter | digit | "_")*]
void Lexer::parseNumber() {
    step();
    TokenType kind{};
    switch (peek()) {
    case 'b': kind = parseBinary(); break;
    case 'o': kind = parseOctal(); break;
    case 'x': kind = parseHex(); break;
    default: kind = parseDecimal();
    }
    if (match("'")) {
        stepWhile(isWordCharacter);
    }
    createToken(kind);
    if (kind == TokenType::Binary) {
        padBinary();
    }
}

// digit* ["." digit+] [("e" | "E") digit*]
TokenType Lexer::parseDecimal() {
    TokenType kind = TokenType::Integer;
    stepWhile(isDigit);
    if (match(".")) {
        if (!isDigit(peek())) {
            error("invalid float number literal");
        }
        kind = TokenType::Float;
        stepWhile(isDigit);
    }
    if (match("e") || match("E")) {
        kind = TokenType::Float;
        stepWhile(isDigit);
    }
    return kind;
}

// "b" digit*
TokenType Lexer::parseBinary() {
    step();
    parseDigits(2, "binary");
    return TokenType::Binary;
}

// "o" digit*
TokenType Lexer::parseOctal() {
    step();
    parseDigits(8, "octal");
    return TokenType::Octal;
}

// "x" (letter | digit)*
TokenType Lexer::parseHex() {
    step();
    for (; isAlphaNumeric(peek()); step()) {
        if (digitValue(peek()) >= 16) {
            error("invalid hexadecimal literal");
        }
    }
    return TokenType::Hex;
}

void Lexer::parseDigits(unsigned base, std::string_view baseName) {
    for (; isDigit(peek()); step()) {
        if (digitValue(peek()) >= base) {
            error(concat("invalid digit '", peek(), "' in ", baseName, " literal"));
        }
    }
}

/// Pads what follows the base letter, suffix included, to a multiple of eight bytes.
void Lexer::padBinary() {
    const std::string_view digits = text().substr(2);
    if (const std::size_t excess = digits.size() % 8; excess != 0) {
        tokens_->respellBinary(concat("0b", std::string(8 - excess, '0'), digits));
    }
}

} // namespace zelk
