/*
 * Fills and searches two separate maps, one for symbols and one for keywords, where the first byte
 * of a text picks a bucket that is then scanned in order.
 */
#include "frontend/lexer/symbol_table.hpp"

#include <algorithm>

namespace zelk {

void SymbolTable::addSymbol(std::string_view text, TokenType kind) {
    symbols_.add(text, kind);
    // `parseSymbol` tries lengths from this one downwards, so a longer symbol would never match if
    // this lagged behind.
    maxSymbolSize_ = std::max(maxSymbolSize_, text.size());
}

void SymbolTable::addKeyword(std::string_view text, TokenType kind) {
    keywords_.add(text, kind);
}

std::vector<std::string_view> SymbolTable::getSymbols(std::size_t size) const {
    std::vector<std::string_view> texts;
    for (const auto& bucket : symbols_.buckets) {
        for (const Map::Entry& entry : bucket) {
            if (entry.text.size() == size) {
                // The views point into the table, so adding a symbol may invalidate them.
                texts.emplace_back(entry.text);
            }
        }
    }
    return texts;
}

void SymbolTable::Map::add(std::string_view text, TokenType kind) {
    std::vector<Entry>& bucket = buckets[bucketOf(text)];
    // Leaves at most one entry per text, so `find` may stop at its first match.
    std::erase_if(bucket, [&](const Entry& entry) { return entry.text == text; });
    bucket.push_back({std::string(text), kind});
}

TokenType SymbolTable::Map::find(std::string_view text) const {
    for (const Entry& entry : buckets[bucketOf(text)]) {
        // With a predicate this is a plain loop, which beats a call of memcmp on a few bytes.
        if (std::ranges::equal(entry.text, text, [](char a, char b) { return a == b; })) {
            return entry.kind;
        }
    }
    return TokenType::NoMatch;
}

} // namespace zelk
