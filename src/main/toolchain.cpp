/*
 * Runs source text through the lexer, parser and compiler in turn, after teaching the lexer its
 * symbols, and stops early when nothing is declared.
 */
#include "main/toolchain.hpp"

#include "main/vocabulary.hpp"

#include <utility>

namespace zelk {

Toolchain::Toolchain() {
    fillSymbolTable(tokenizer);
}

std::optional<Chunk> Toolchain::compile(std::string source, std::string_view file) {
    const auto tokens = tokenizer.lex(std::move(source), file);
    const auto tree = parser.parse(tokens, file);
    if (tree->declarations.empty()) {
        return std::nullopt;
    }
    return compiler.compile(tree, file);
}

} // namespace zelk
