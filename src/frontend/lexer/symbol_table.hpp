#pragma once

#include "frontend/meta/token.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelk {

/// The lexer's vocabulary. Adding a text that is already there changes its kind.
class SymbolTable {
public:
    void addSymbol(std::string_view text, TokenType kind);
    void addKeyword(std::string_view text, TokenType kind);

    bool existsSymbol(std::string_view text) const { return symbols_.contains(text); }
    bool existsKeyword(std::string_view text) const { return keywords_.contains(text); }

    /// The kind of a text, or `NoMatch`.
    TokenType symbolKind(std::string_view text) const { return find(symbols_, text); }
    TokenType keywordKind(std::string_view text) const { return find(keywords_, text); }

    /// The length of the longest symbol; 0 when there is none.
    std::size_t getMaxSymbolSize() const { return maxSymbolSize_; }
    /// The symbols of one length, in no particular order.
    std::vector<std::string_view> getSymbols(std::size_t size) const;

private:
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using Map = std::unordered_map<std::string, TokenType, Hash, std::equal_to<>>;

    static TokenType find(const Map& map, std::string_view text) {
        const auto entry = map.find(text);
        return entry == map.end() ? TokenType::NoMatch : entry->second;
    }

    Map keywords_;
    Map symbols_;
    std::size_t maxSymbolSize_ = 0;
};

inline SymbolTable newSymbolTable() {
    return {};
}

} // namespace zelk
