#pragma once

#include "frontend/lexer.hpp"
#include "main/vocabulary.hpp"

namespace zelk::test {

inline Lexer zelkLexer() {
    Lexer lexer = newLexer();
    fillSymbolTable(lexer);
    return lexer;
}

} // namespace zelk::test
