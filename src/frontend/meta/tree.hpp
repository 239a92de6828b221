/*
 * Builds syntax tree nodes in an arena and hands out raw pointers to them, which stay valid as
 * long as the tree does. Most nodes take their children ready made, so a parser calls the `new...`
 * methods from the leaves up; functions are created first and completed later. These methods all
 * go through `make`, which puts the kind and the token ahead of the node's own fields. Nodes are
 * given a `TokenId` rather than text, to be looked up in `tokens()`.
 */
#pragma once

#include "frontend/meta/ast.hpp"
#include "util/arena.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zelk {

/// The syntax tree of one input. It owns its nodes, and keeps alive the tokens that they name.
///
/// The nodes lie in an arena and are freed with it at one stroke, however deep the tree is.
class Tree {
public:
    // The size is read from `tokens_`, because the parameter has been moved from by then. The list
    // must not be null. The extra token keeps the figure above zero for an empty list: 99 tokens
    // give 100 * 16 = 1600 bytes.
    explicit Tree(std::shared_ptr<const TokenList> tokens)
        : tokens_(std::move(tokens)), arena_((tokens_->size() + 1) * expectedBytesPerToken) {}

    /// The top-level declarations, in source order.
    std::vector<const Declaration*> declarations;

    const TokenList& tokens() const { return *tokens_; }

    /// Whether two identifiers read the same.
    bool equal(const IdentExpr& a, const IdentExpr& b) const {
        // Lexemes come without their backticks, so a quoted and a bare spelling match if their
        // kinds agree as well.
        return tokens_->lexeme(a.token) == tokens_->lexeme(b.token) &&
               tokens_->kind(a.token) == tokens_->kind(b.token);
    }

    /// Whether one of the arguments has this `name`.
    template <class Arguments>
    bool isNamedIn(const IdentExpr& name, const Arguments& arguments) const {
        // A linear scan that stops at the first match and yields false for an empty list. It
        // dereferences `name` in the items it visits, so none may be null there.
        return std::ranges::any_of(arguments,
                                   [&](const auto& other) { return equal(name, *other.name); });
    }

    /// Copies a list into the tree. The constructors below do so with the lists that they take.
    template <class Item>
    std::span<const Item> copy(std::span<const Item> items) {
        // For a list of nodes this copies the pointers, not the nodes. The caller may reuse or
        // drop its own buffer afterwards.
        return arena_.copy(items);
    }

    // The leaves from here to `newInfExpr` get just a kind and a token. No number is converted
    // here, so a stage that needs the value has to work it out from the lexeme.
    IdentExpr* newIdentExpr(TokenId name) { return make<IdentExpr>(identExpr, name); }
    IntExpr* newIntExpr(TokenId literal) { return make<IntExpr>(intExpr, literal); }
    FloatExpr* newFloatExpr(TokenId literal) { return make<FloatExpr>(floatExpr, literal); }
    HexExpr* newHexExpr(TokenId literal) { return make<HexExpr>(hexExpr, literal); }
    OctExpr* newOctExpr(TokenId literal) { return make<OctExpr>(octExpr, literal); }
    BinExpr* newBinExpr(TokenId literal) { return make<BinExpr>(binExpr, literal); }
    StrExpr* newStrExpr(TokenId literal) { return make<StrExpr>(strExpr, literal); }
    // The five literals from here on share one node type, so the kind is what tells them apart.
    LiteralExpr* newTrueExpr(TokenId literal) { return make<LiteralExpr>(trueExpr, literal); }
    LiteralExpr* newFalseExpr(TokenId literal) { return make<LiteralExpr>(falseExpr, literal); }
    LiteralExpr* newNilExpr(TokenId literal) { return make<LiteralExpr>(nilExpr, literal); }
    LiteralExpr* newNaNExpr(TokenId literal) { return make<LiteralExpr>(nanExpr, literal); }
    LiteralExpr* newInfExpr(TokenId literal) { return make<LiteralExpr>(infExpr, literal); }

    UnaryExpr* newUnaryExpr(TokenId op, const Expression* a) {
        return make<UnaryExpr>(unaryExpr, op, a);
    }
    // The operator becomes the node's token and moves to the front: for `a + b` the fields are
    // `+`, `a`, `b`.
    BinaryExpr* newBinaryExpr(const Expression* a, TokenId op, const Expression* b) {
        return make<BinaryExpr>(binaryExpr, op, a, b);
    }
    GroupingExpr* newGroupingExpr(const Expression* expression, TokenId token) {
        return make<GroupingExpr>(groupingExpr, token, expression);
    }
    YieldExpr* newYieldExpr(const Expression* expression, TokenId token) {
        return make<YieldExpr>(yieldExpr, token, expression);
    }
    AwaitExpr* newAwaitExpr(const Expression* expression, TokenId token) {
        return make<AwaitExpr>(awaitExpr, token, expression);
    }
    GetItemExpr* newGetItemExpr(const Expression* obj, const IdentExpr* name, TokenId token) {
        return make<GetItemExpr>(getItemExpr, token, obj, name);
    }
    SetItemExpr* newSetItemExpr(const Expression* obj, const IdentExpr* name,
                                const Expression* value, TokenId token) {
        return make<SetItemExpr>(setItemExpr, token, obj, name, value);
    }
    // Positional and keyword arguments are copied as two separate lists, so how they were
    // interleaved in the source is not passed on.
    CallExpr* newCallExpr(const Expression* callee, CallArguments arguments, TokenId token) {
        return make<CallExpr>(callExpr, token, callee, copy(arguments.positionals),
                              copy(arguments.keyword));
    }
    SliceExpr* newSliceExpr(const Expression* expression, NodeList<Expression> ends,
                            TokenId token) {
        return make<SliceExpr>(sliceExpr, token, expression, copy(ends));
    }
    AssignExpr* newAssignExpr(const Expression* name, const Expression* value, TokenId token) {
        return make<AssignExpr>(assignExpr, token, name, value);
    }

    // The list is copied as it stands at this call, so the block has to be complete: a declaration
    // added to the caller's list later does not reach the node.
    BlockStmt* newBlockStmt(NodeList<Declaration> code, TokenId token) {
        return make<BlockStmt>(blockStmt, token, copy(code));
    }
    ExprStmt* newExprStmt(const Expression* expression, TokenId token) {
        return make<ExprStmt>(exprStmt, token, expression);
    }
    AssertStmt* newAssertStmt(const Expression* expression, TokenId token) {
        return make<AssertStmt>(assertStmt, token, expression);
    }
    YieldStmt* newYieldStmt(const Expression* expression, TokenId token) {
        return make<YieldStmt>(yieldStmt, token, expression);
    }
    AwaitStmt* newAwaitStmt(const Expression* expression, TokenId token) {
        return make<AwaitStmt>(awaitStmt, token, expression);
    }
    DeferStmt* newDeferStmt(const Expression* expression, TokenId token) {
        return make<DeferStmt>(deferStmt, token, expression);
    }
    RaiseStmt* newRaiseStmt(const Expression* exception, TokenId token) {
        return make<RaiseStmt>(raiseStmt, token, exception);
    }
    ReturnStmt* newReturnStmt(const Expression* value, TokenId token) {
        return make<ReturnStmt>(returnStmt, token, value);
    }
    ImportStmt* newImportStmt(const IdentExpr* moduleName, TokenId token) {
        return make<ImportStmt>(importStmt, token, moduleName);
    }
    BreakStmt* newBreakStmt(TokenId token) { return make<BreakStmt>(breakStmt, token); }
    ContinueStmt* newContinueStmt(TokenId token) { return make<ContinueStmt>(continueStmt, token); }
    WhileStmt* newWhileStmt(const Expression* condition, const Statement* body, TokenId token,
                            bool hasIncrement = false) {
        return make<WhileStmt>(whileStmt, token, condition, body, hasIncrement);
    }
    IfStmt* newIfStmt(const Expression* condition, const Statement* thenBranch,
                      const Statement* elseBranch, TokenId token) {
        return make<IfStmt>(ifStmt, token, condition, thenBranch, elseBranch);
    }
    ForEachStmt* newForEachStmt(const IdentExpr* identifier, const Expression* expression,
                                const Statement* body, TokenId token) {
        return make<ForEachStmt>(forEachStmt, token, identifier, expression, body);
    }
    // `finallyClause` comes before `elseClause`, here and in the node. Both have the same type, so
    // swapping them would still compile.
    TryStmt* newTryStmt(const Statement* body, std::span<const Handler> handlers,
                        const Statement* finallyClause, const Statement* elseClause,
                        TokenId token) {
        return make<TryStmt>(tryStmt, token, body, copy(handlers), finallyClause, elseClause);
    }

    // The flags arrive in another order than the node takes them: `isConst`, `isPrivate`, `isLet`
    // here, but `isConst`, `isLet`, `isPrivate` there. A private constant comes in as true, true,
    // false and is stored as true, false, true. The compiler cannot notice a mix-up, as all three
    // are `bool`.
    VarDecl* newVarDecl(const IdentExpr* name, const Expression* value, bool isConst,
                        bool isPrivate, TokenId token, bool isLet, const Expression* valueType) {
        return make<VarDecl>(varDecl, token, name, value, valueType, isConst, isLet, isPrivate);
    }

    // A function's node is made at its keyword, and filled in as its parts are parsed.
    FunDecl* newFunDecl(const IdentExpr* name, TokenId token) {
        // The token must be the keyword itself, since the function's flags are derived from its
        // kind.
        return make<FunDecl>(funDecl, token, introducedBy(token), true, name);
    }
    LambdaExpr* newLambdaExpr(TokenId token) {
        return make<LambdaExpr>(lambdaExpr, token, introducedBy(token));
    }

private:
    using enum NodeKind;

    // An estimate used to size the arena from the token count, not a limit on any one node.
    static constexpr std::size_t expectedBytesPerToken = 16;

    // Fields are taken by value and passed on in the order given, so that order must match the one
    // the node expects. Two neighbours of the same type can be swapped without an error.
    template <class Node, class... Fields>
    Node* make(NodeKind kind, TokenId token, Fields... fields) {
        return arena_.make<Node>(kind, token, fields...);
    }

    // Sets both flags from the one keyword, so they cannot both be true. A keyword of any other
    // kind, such as `Function`, leaves both false.
    Callable introducedBy(TokenId keyword) const {
        Callable function;
        function.isAsync = tokens_->kind(keyword) == TokenType::Coroutine;
        function.isGenerator = tokens_->kind(keyword) == TokenType::Generator;
        return function;
    }

    // Must stay declared before `arena_`: members are initialised in this order, and the arena's
    // size is computed from the token list.
    std::shared_ptr<const TokenList> tokens_;
    Arena arena_;
};

} // namespace zelk
