#include "frontend/lexer/symbol_table.hpp"

#include <algorithm>

namespace zelk {

void SymbolTable::addSymbol(std::string_view text, TokenType kind) {
    symbols_.insert_or_assign(std::string(text), kind);
    maxSymbolSize_ = std::max(maxSymbolSize_, text.size());
}

void SymbolTable::addKeyword(std::string_view text, TokenType kind) {
    keywords_.insert_or_assign(std::string(text), kind);
}

std::vector<std::string_view> SymbolTable::getSymbols(std::size_t size) const {
    std::vector<std::string_view> texts;
    for (const auto& [text, kind] : symbols_) {
        if (text.size() == size) {
            texts.emplace_back(text);
        }
    }
    return texts;
}

} // namespace zelk
