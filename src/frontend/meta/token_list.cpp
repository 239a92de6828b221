/*
 * Rebuilds full tokens from the compact form in which the list stores them. A kind and a start are
 * read directly, the end comes from the size or a side table, and the line from a search in the
 * line starts. Ids beyond the stored tokens go to `madeUp` instead.
 */
#include "frontend/meta/token_list.hpp"

#include <algorithm>

namespace zelk {

std::vector<Token> TokenList::all() const {
    std::vector<Token> tokens;
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < size(); ++i) {
        // Walks the gap before token `i`. Other bytes there, such as line breaks, are passed over
        // without a token.
        for (; offset < starts_[i]; ++offset) {
            const std::string_view byte = source().substr(offset, 1);
            const SourceRange pos{offset, offset + 1};
            if (byte == " ") {
                tokens.push_back({TokenType::Whitespace, byte, lineOf(pos), pos});
            } else if (byte == "\t") {
                tokens.push_back({TokenType::Tab, byte, lineOf(pos), pos});
            }
        }
        tokens.push_back((*this)[TokenId{i}]);
        offset = position(i).stop;
    }
    return tokens;
}

Token TokenList::operator[](TokenId id) const {
    if (index(id) >= size()) {
        return madeUp(id);
    }
    const SourceRange pos = position(index(id));
    return {kind(id), lexeme(id), lineOf(pos), pos};
}

std::string_view TokenList::irregularLexeme(TokenId id) const {
    if (index(id) >= size()) {
        return madeUp(id).lexeme;
    }
    const SourceRange pos = position(index(id));
    const std::string_view text = source().substr(pos.start, pos.size());
    // Drops the backtick at both ends: four bytes of source give a lexeme of two.
    if (text.starts_with('`')) {
        return text.substr(1, text.size() - 2);
    }
    if (kind(id) == TokenType::Binary && respelled_.contains(index(id))) {
        return respelled_.at(index(id));
    }
    return text;
}

void TokenList::reserveFor(std::size_t sourceSize) {
    // Enough for most programs. Room that stays untouched costs nothing.
    shapes_.reserve(sourceSize / 2);
    starts_.reserve(sourceSize / 2);
    lineStarts_.reserve(sourceSize / 8);
}

void TokenList::respellBinary(std::string lexeme) {
    // The key is the index of the last token, so this must run before the next `append`.
    respelled_.emplace(size() - 1, std::move(lexeme));
}

Token TokenList::madeUp(TokenId id) {
    switch (id) {
    case TokenId::ImpliedNil: return {{}, "nil", 0, {}};
    case TokenId::ImpliedTrue: return {{}, "true", 0, {}};
    case TokenId::Blank: return {};
    default: return {TokenType::EndOfFile, "", -1, {}};
    }
}

SourceRange TokenList::position(std::size_t token) const {
    const std::uint32_t length = shapes_[token].size;
    // A stored size of 254 is exact, while 255 means "look it up": a token of 300 bytes is stored
    // as 255.
    return {starts_[token], length < longSize ? starts_[token] + length : longStops_.at(token)};
}

std::int64_t TokenList::lineOf(SourceRange pos) const {
    // No token ends with a line break, so `stop` still lies on the token's last line.
    return std::ranges::upper_bound(lineStarts_, pos.stop) - lineStarts_.begin();
}

} // namespace zelk
