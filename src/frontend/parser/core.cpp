/*
 * Turns a token list into a tree and holds the matching and error helpers that the grammar rules
 * share. Operators are collected from the whole list first, then declarations are read until the
 * input is done. Every failure ends in a thrown ParseError, so rules never test for one. State
 * that a rule has swapped out is then not put back, which does no harm because each parse starts
 * from a new parser.
 */
#include "frontend/parser.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <utility>

namespace zelk {

// declaration* EndOfFile
std::shared_ptr<const Tree> Parser::parse(std::shared_ptr<const TokenList> tokens,
                                          std::string_view file) {
    *this = newParser();
    tokens_ = std::move(tokens);
    file_ = file;
    tree_ = std::make_shared<Tree>(tokens_);

    registerOperators();
    while (!done()) {
        if (const Declaration* node = declaration()) {
            tree_->declarations.push_back(node);
        }
    }
    return std::exchange(tree_, nullptr); // Only a failed parse keeps its tree, for the report.
}

/// Registers whatever follows each `operator` keyword before any parsing, so that an operator can
/// be used above its declaration.
void Parser::registerOperators() {
    const auto count = static_cast<std::uint32_t>(tokens_->size());
    // With an EndOfFile token required in last place, the Operator tokens found below always have
    // a token after them, so the read at i + 1 stays within the list.
    if (count > 0 && kind(TokenId{count - 1}) != TokenType::EndOfFile) {
        error("invalid state: found malformed tokenizer input while looking for operators (missing "
              "EOF)");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (kind(TokenId{i}) == TokenType::Operator) {
            operators_.addOperator(lexeme(TokenId{i + 1}));
        }
    }
}

bool Parser::check(std::initializer_list<TokenType> kinds) const {
    return std::ranges::find(kinds, kind(peek())) != kinds.end();
}

void Parser::expect(TokenType expected, std::string_view message) {
    if (!match(expected)) {
        unexpected(toString(expected), message);
    }
}

void Parser::expect(std::string_view expected, std::string_view message) {
    if (!match(expected)) {
        unexpected(expected, message);
    }
}

const IdentExpr* Parser::expectIdentifier(std::string_view message) {
    expect(TokenType::Identifier, message);
    // The match has already moved past the name, so the name is the token behind the current one.
    return tree_->newIdentExpr(peek(-1));
}

// A message from the caller wins. The generic text names the current token, which is the one that
// failed to match and has not been consumed.
void Parser::unexpected(std::string_view expected, std::string_view message) const {
    if (!message.empty()) {
        error(message);
    }
    error(concat("expecting token of kind ", expected, ", found ", toString(kind(peek())),
                 " instead"));
}

void Parser::error(std::string_view message) const {
    ParseError failure{std::string(message)};
    failure.file = file_;
    failure.token = (*tokens_)[getCurrentToken()];
    failure.tokens = tokens_;
    throw failure;
}

TokenId Parser::getCurrentToken() const {
    const auto last = static_cast<std::uint32_t>(tokens_->size() - 1);
    // Blames the last token consumed. With 10 tokens, a current_ of 4 gives token 3, while 0 and
    // anything from 9 up give token 9, the last one.
    return current_ == 0 || current_ >= last ? TokenId{last} : peek(-1);
}

} // namespace zelk
