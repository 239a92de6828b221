#pragma once

#include "backend/vm.hpp"
#include "frontend/compiler.hpp"
#include "frontend/lexer.hpp"
#include "frontend/parser.hpp"
#include "main/vocabulary.hpp"
#include "support/listing.hpp"

namespace zelk::test {

inline Lexer zelkLexer() {
    Lexer lexer = newLexer();
    fillSymbolTable(lexer);
    return lexer;
}

inline std::shared_ptr<const Tree> parsed(const std::string& source) {
    return newParser().parse(zelkLexer().lex(source, "test"), "test");
}

/// Lets a source assign with `:=`. It declares no name and leaves no code, since `try` has none.
inline const std::string declareAssignment = " try { operator `:=`(a: int): int {; } else {}";

inline Chunk compiled(const std::string& source, bool optimize = true) {
    return newCompiler(optimize).compile(parsed(source + declareAssignment), "test");
}

/// The whole stack at the end of a run: the top-level variables, and a nil for each function.
inline std::string finalValues(const Chunk& chunk) {
    ZelkVM vm = newZelkVM();
    vm.run(chunk);
    return describe(vm.values());
}

} // namespace zelk::test
