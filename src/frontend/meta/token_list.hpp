#pragma once

#include "frontend/meta/token.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zelk {

/// Names a token of a `TokenList`. The tokens of the source are numbered from 0, spaces and tabs
/// not counted. The named values are tokens that no source holds, and are valid in every list.
enum class TokenId : std::uint32_t {
    ImpliedNil = 0xFFFF'FFF0, ///< The "nil" that stands in for an omitted value.
    ImpliedTrue,              ///< The "true" that stands in for an omitted loop condition.
    Blank,                    ///< A token whose every field is zero.
    OutOfRange,               ///< An `EndOfFile` on line -1, found beyond either end of the list.
};

/// The tokens of one input, together with the lexed source that they point into.
///
/// On a large input the memory touched decides the speed of the whole toolchain, so only a token's
/// kind and position are stored: six bytes. Its lexeme and its line follow from the position.
/// Spaces and tabs, which are most tokens, are not stored at all: they are read off the source in
/// the gaps between the others.
class TokenList {
public:
    /// The longest source whose offsets and tokens are sure to fit in 32 bits.
    static constexpr std::size_t maxSourceSize = 0x7FFF'FFFF;

    /// Every token in source order, with a `Whitespace` for each space and a `Tab` for each tab.
    std::vector<Token> all() const;

    /// The number of tokens that have a `TokenId`.
    std::size_t size() const { return starts_.size(); }
    Token operator[](TokenId id) const;

    /// The fields that are asked for most, without the search for the token's line.
    TokenType kind(TokenId id) const {
        return index(id) < size() ? shapes_[index(id)].kind : madeUp(id).kind;
    }
    std::string_view lexeme(TokenId id) const {
        if (index(id) < size()) {
            const Shape shape = shapes_[index(id)];
            const char* text = source_.data() + starts_[index(id)];
            if (shape.size < longSize && shape.kind != TokenType::Binary && *text != '`') {
                return {text, shape.size};
            }
        }
        return irregularLexeme(id);
    }

    std::string_view source() const { return source_; }
    /// The offset at which each line begins.
    const std::vector<std::uint32_t>& lineStarts() const { return lineStarts_; }

    // The lexer fills the list with these. It sets the source last, once it has resolved escapes.
    void reserveFor(std::size_t sourceSize);
    void append(TokenType kind, SourceRange pos) {
        if (pos.size() >= longSize) {
            longStops_.emplace(size(), pos.stop);
        }
        shapes_.push_back({kind, static_cast<std::uint8_t>(std::min(pos.size(), longSize))});
        starts_.push_back(pos.start);
    }
    /// Gives the `Binary` token appended last a lexeme other than its text in the source.
    void respellBinary(std::string lexeme);
    void startLine(std::uint32_t offset) { lineStarts_.push_back(offset); }
    void setSource(std::string source) { source_ = std::move(source); }

private:
    /// A token of this size or more has its end in `longStops_`.
    static constexpr std::uint32_t longSize = 255;

    struct Shape {
        TokenType kind;
        std::uint8_t size;
    };
    static_assert(sizeof(Shape) + sizeof(std::uint32_t) == 6);

    static std::size_t index(TokenId id) { return static_cast<std::size_t>(id); }
    [[gnu::cold]] static Token madeUp(TokenId id);
    /// For a token that is made up, long, in backticks or padded.
    std::string_view irregularLexeme(TokenId id) const;
    SourceRange position(std::size_t token) const;
    std::int64_t lineOf(SourceRange pos) const;

    std::string source_;
    std::vector<Shape> shapes_;
    std::vector<std::uint32_t> starts_;
    std::unordered_map<std::size_t, std::uint32_t> longStops_;
    std::vector<std::uint32_t> lineStarts_{0};
    std::unordered_map<std::size_t, std::string> respelled_;
};

} // namespace zelk
