#pragma once

#include "frontend/lexer.hpp"
#include "frontend/parser.hpp"
#include "main/vocabulary.hpp"

namespace zelk::test {

inline Lexer zelkLexer() {
    Lexer lexer = newLexer();
    fillSymbolTable(lexer);
    return lexer;
}

inline std::shared_ptr<const Tree> parsed(const std::string& source) {
    return newParser().parse(zelkLexer().lex(source, "test"), "test");
}

} // namespace zelk::test
