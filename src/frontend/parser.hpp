#pragma once

#include "frontend/meta/errors.hpp"
#include "frontend/meta/tree.hpp"
#include "frontend/parser/nesting.hpp"
#include "frontend/parser/operator_table.hpp"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// Turns tokens into a syntax tree by recursive descent. One parser serves any number of inputs,
/// and nothing of one is known in the next.
class Parser {
public:
    /// How many statements, expressions and operator applications may stand inside one another.
    /// Each adds at most three nodes to the height of the tree, so any stage may recurse over it.
    static constexpr int maxNesting = 4096;

    /// The tree of the tokens, which must end with `EndOfFile`. Throws `ParseError`.
    std::shared_ptr<const Tree> parse(std::shared_ptr<const TokenList> tokens,
                                      std::string_view file);

    /// After an error: the innermost function in which it arose, or null.
    const Declaration* getCurrentFunction() const { return currentFunction_.node; }

private:
    using Rule = const Expression* (Parser::*)();
    enum class LoopContext : std::uint8_t { Loop, None };

    struct OpenFunction {
        const Declaration* node = nullptr;
        Callable* parts = nullptr;
    };

    // declarations.cpp. Here and below, a rule that is given a token is entered just after it.
    const Declaration* declaration();
    const VarDecl* varDecl(TokenId keyword);
    const Declaration* funDecl();
    const LambdaExpr* lambdaExpr(TokenId keyword);
    bool parsePublicMarker(const Declaration* enclosingFunction);
    void parseFunctionHead(Callable& function);
    const Expression* parseReturnType();
    void parseDeclArguments(Callable& function);
    void parseDeclArgument(std::vector<Argument>& arguments);

    // statements.cpp
    const Statement* statement() { return nested(&Parser::anyStatement); }
    const Statement* anyStatement();
    const Statement* expressionStatement();
    const BlockStmt* blockStmt(TokenId opening);
    const Statement* ifStmt(TokenId keyword);
    const Statement* whileStmt(TokenId keyword);
    const Statement* forStmt(TokenId keyword);
    const Statement* forEachStmt(TokenId keyword);
    const Statement* breakStmt(TokenId keyword);
    const Statement* continueStmt(TokenId keyword);
    const Statement* returnStmt(TokenId keyword);
    const Statement* importStmt(TokenId keyword);
    const Statement* raiseStmt(TokenId keyword);
    const Statement* assertStmt(TokenId keyword);
    const Statement* deferStmt(TokenId keyword);
    const Statement* yieldStmt(TokenId keyword);
    const Statement* awaitStmt(TokenId keyword);
    const Statement* tryStmt(TokenId keyword);
    const Callable& requireFunction(std::string_view message) const;
    void requireCoroutine() const;
    void beginScope() { ++scopeDepth_; }
    void endScope() { --scopeDepth_; }

    // expressions.cpp, from the loosest level to the tightest
    const Expression* expression() { return nested(&Parser::parseArrow); }
    const Expression* parseArrow();
    const Expression* parseAssign();
    const Expression* parseOr();
    const Expression* parseAnd();
    const Expression* parseCmp();
    const Expression* parseAdd();
    const Expression* parseMul();
    const Expression* parsePow();
    const Expression* unary();
    const Expression* call();
    const Expression* primary();
    template <Precedence level, Rule operand>
    const Expression* parseBinary();
    const Expression* makeBinary(const Expression* left, Rule operand);
    const Expression* makeCall(const Expression* callee);
    const Expression* makeSlice(const Expression* subject);
    const Expression* groupingExpr(TokenId opening);
    const Expression* yieldExpr(TokenId keyword);
    const Expression* awaitExpr(TokenId keyword);
    Precedence precedence();

    // core.cpp
    void registerOperators();
    void expect(TokenType expected, std::string_view message = {});
    void expect(std::string_view expected, std::string_view message = {});
    const IdentExpr* expectIdentifier(std::string_view message = {});
    [[noreturn]] void unexpected(std::string_view expected, std::string_view message = {}) const;
    [[noreturn]] void error(std::string_view message) const;
    TokenId getCurrentToken() const;

    /// Parses a rule one level further in. Every cycle in the grammar passes through here.
    template <class Node>
    Node nested(Node (Parser::*rule)()) {
        checkNesting(nesting_.enter());
        const Node node = (this->*rule)();
        nesting_.leave();
        return node;
    }
    void checkNesting(int depth) const {
        if (depth > maxNesting) {
            error("nesting is too deep");
        }
    }

    // The cursor. Beyond either end of the list it sees an `EndOfFile`, which it never passes.
    TokenId peek(int distance = 0) const {
        const std::uint32_t index = current_ + static_cast<std::uint32_t>(distance);
        return index < tokens_->size() ? TokenId{index} : TokenId::OutOfRange;
    }
    TokenType kind(TokenId token) const { return tokens_->kind(token); }
    std::string_view lexeme(TokenId token) const { return tokens_->lexeme(token); }
    bool done() const { return check(TokenType::EndOfFile); }
    TokenId step() { return done() ? peek() : TokenId{current_++}; }
    bool check(TokenType expected) const { return kind(peek()) == expected; }
    bool check(std::string_view expected) const { return lexeme(peek()) == expected; }
    bool check(std::initializer_list<TokenType> kinds) const;
    template <class Expected>
    bool match(const Expected& expected) {
        if (!check(expected)) {
            return false;
        }
        step();
        return true;
    }

    std::shared_ptr<const TokenList> tokens_;
    std::uint32_t current_ = 0;
    std::string file_;
    OperatorTable operators_ = newOperatorTable();
    TokenId classified_ = TokenId::OutOfRange; ///< The token that `precedence_` is the class of.
    Precedence precedence_ = Precedence::Arrow;
    std::shared_ptr<Tree> tree_;
    std::vector<const Declaration*> openBlocks_; ///< What the unfinished blocks hold so far.

    LoopContext currentLoop_ = LoopContext::None;
    OpenFunction currentFunction_;
    int scopeDepth_ = 0;
    Nesting nesting_;
};

inline Parser newParser() {
    return {};
}

} // namespace zelk
