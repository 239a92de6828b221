#pragma once

#include "frontend/meta/token.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// The lexer's vocabulary. Adding a text that is already there changes its kind.
class SymbolTable {
public:
    void addSymbol(std::string_view text, TokenType kind);
    void addKeyword(std::string_view text, TokenType kind);

    /// The kind of a text, or `NoMatch`.
    TokenType symbolKind(std::string_view text) const { return symbols_.find(text); }
    TokenType keywordKind(std::string_view text) const { return keywords_.find(text); }

    bool existsSymbol(std::string_view text) const {
        return symbolKind(text) != TokenType::NoMatch;
    }
    bool existsKeyword(std::string_view text) const {
        return keywordKind(text) != TokenType::NoMatch;
    }

    /// The length of the longest symbol; 0 when there is none.
    std::size_t getMaxSymbolSize() const { return maxSymbolSize_; }
    /// The symbols of one length, in no particular order.
    std::vector<std::string_view> getSymbols(std::size_t size) const;

private:
    /// Nearly every token is looked up, among a few dozen short texts. Their first bytes alone tell
    /// them apart so well that a hash of the whole token would cost more than it saves.
    struct Map {
        struct Entry {
            std::string text;
            TokenType kind;
        };
        std::array<std::vector<Entry>, 128> buckets;

        std::size_t bucketOf(std::string_view text) const {
            return text.empty() ? 0 : static_cast<unsigned char>(text.front()) % buckets.size();
        }
        void add(std::string_view text, TokenType kind);
        TokenType find(std::string_view text) const;
    };

    Map keywords_;
    Map symbols_;
    std::size_t maxSymbolSize_ = 0;
};

inline SymbolTable newSymbolTable() {
    return {};
}

} // namespace zelk
