#pragma once

#include "frontend/meta/token_list.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The nodes of the syntax tree. They are plain data, owned in bulk by a `Tree`: code that works on
// a node switches on its `kind` and reads it `as` the type that the kind names.

namespace zelk {

// No node is of kind forStmt (a `for` becomes a `while`), charExpr or pragmaExpr.
// clang-format off
#define ZELK_NODE_KINDS(X)                                                                         \
    X(funDecl) X(varDecl)                                                                          \
    X(forStmt) X(ifStmt) X(returnStmt) X(breakStmt) X(continueStmt) X(whileStmt) X(forEachStmt)    \
    X(blockStmt) X(raiseStmt) X(assertStmt) X(tryStmt) X(yieldStmt) X(awaitStmt) X(importStmt)     \
    X(deferStmt) X(exprStmt)                                                                       \
    X(assignExpr) X(lambdaExpr) X(awaitExpr) X(yieldExpr) X(setItemExpr) X(binaryExpr)             \
    X(unaryExpr) X(sliceExpr) X(callExpr) X(getItemExpr) X(groupingExpr)                           \
    X(trueExpr) X(falseExpr) X(strExpr) X(charExpr) X(intExpr) X(floatExpr) X(hexExpr) X(octExpr)  \
    X(binExpr) X(nilExpr) X(nanExpr) X(infExpr)                                                    \
    X(identExpr) X(pragmaExpr)
// clang-format on

enum class NodeKind : std::uint8_t {
#define X(name) name,
    ZELK_NODE_KINDS(X)
#undef X
};

constexpr std::string_view toString(NodeKind kind) {
#define X(name) #name,
    constexpr std::array names{ZELK_NODE_KINDS(X)};
#undef X
    return names[static_cast<std::size_t>(kind)];
}

struct ASTNode {
    NodeKind kind;
    /// Where the node stands. For a name, a literal or an operator it is also what the node says.
    TokenId token;

    template <class Node>
    const Node& as() const {
        return static_cast<const Node&>(*this);
    }
};

struct Declaration : ASTNode {};
struct Statement : Declaration {};
struct Expression : Statement {};

template <class Node>
using NodeList = std::span<const Node* const>;

// Expressions. Here and below, a pointer is never null unless its comment says "optional".

struct IdentExpr : Expression {};

/// As itself: `true`, `false`, `nil`, `nan` or `inf`.
struct LiteralExpr : Expression {};
struct IntExpr : LiteralExpr {};
struct FloatExpr : LiteralExpr {};
struct HexExpr : LiteralExpr {};
struct OctExpr : LiteralExpr {};
struct BinExpr : LiteralExpr {};
struct StrExpr : LiteralExpr {};

struct UnaryExpr : Expression {
    const Expression* a;
};

struct BinaryExpr : UnaryExpr {
    const Expression* b;
};

struct GroupingExpr : Expression {
    const Expression* expression;
};

struct YieldExpr : Expression {
    const Expression* expression;
};

struct AwaitExpr : Expression {
    const Expression* expression;
};

struct GetItemExpr : Expression {
    const Expression* obj;
    const IdentExpr* name;
};

struct SetItemExpr : GetItemExpr {
    const Expression* value;
};

struct KeywordArgument {
    const IdentExpr* name;
    const Expression* value;
};

struct CallArguments {
    NodeList<Expression> positionals;
    std::span<const KeywordArgument> keyword;
};

struct CallExpr : Expression {
    const Expression* callee;
    CallArguments arguments;
};

struct SliceExpr : Expression {
    const Expression* expression;
    NodeList<Expression> ends;
};

struct AssignExpr : Expression {
    const Expression* name; ///< An `IdentExpr` or a `SliceExpr`.
    const Expression* value;
};

// Statements

struct BlockStmt : Statement {
    NodeList<Declaration> code;
};

struct ExprStmt : Statement {
    const Expression* expression;
};

struct AssertStmt : Statement {
    const Expression* expression;
};

struct YieldStmt : Statement {
    const Expression* expression;
};

struct AwaitStmt : Statement {
    const Expression* expression;
};

struct DeferStmt : Statement {
    const Expression* expression;
};

struct RaiseStmt : Statement {
    const Expression* exception; ///< Optional.
};

struct ReturnStmt : Statement {
    const Expression* value; ///< Optional.
};

struct ImportStmt : Statement {
    const IdentExpr* moduleName;
};

struct WhileStmt : Statement {
    const Expression* condition;
    const Statement* body;
    /// Set for a rewritten `for` whose `body` is the block [written body, increment].
    bool hasIncrement;
};

struct IfStmt : Statement {
    const Expression* condition;
    const Statement* thenBranch;
    const Statement* elseBranch; ///< Optional.
};

struct ForEachStmt : Statement {
    const IdentExpr* identifier;
    const Expression* expression;
    const Statement* body;
};

struct Handler {
    const Statement* body;
    const IdentExpr* exc;
};

struct TryStmt : Statement {
    const Statement* body;
    std::span<const Handler> handlers;
    const Statement* finallyClause; ///< Optional.
    const Statement* elseClause;    ///< Optional.
};

struct BreakStmt : Statement {};
struct ContinueStmt : Statement {};

// Variables and functions

struct VarDecl : Declaration {
    const IdentExpr* name;
    const Expression* value;
    const Expression* valueType; ///< Optional.
    bool isConst;
    bool isLet;
    bool isPrivate;
};

/// One parameter of a function. At most one of its markers `var`, `ref` and `ptr` is set.
struct Argument {
    const IdentExpr* name = nullptr;
    const Expression* valueType = nullptr;
    bool mutable_ = false;
    bool isRef = false;
    bool isPtr = false;
};

/// What named and anonymous functions have in common.
struct Callable {
    const BlockStmt* body = nullptr; ///< Optional: a forward declaration or a type has none.
    std::span<const Argument> arguments;
    NodeList<Expression> defaults;          ///< The default values of the last parameters.
    const Expression* returnType = nullptr; ///< Optional.
    bool isAsync = false;
    bool isGenerator = false;
    bool hasExplicitReturn = false;
};

struct FunDecl : Declaration, Callable {
    bool isPrivate;
    const IdentExpr* name;
};

struct LambdaExpr : Expression, Callable {};

static_assert(sizeof(IdentExpr) == 8 && sizeof(LiteralExpr) == 8 && sizeof(BinaryExpr) == 24);

/// Whether the node is a literal constant.
constexpr bool isConst(const ASTNode& node) {
    return node.kind >= NodeKind::trueExpr && node.kind <= NodeKind::infExpr &&
           node.kind != NodeKind::charExpr;
}

/// A node and all below it as one line, such as "Unary(Operator('-'), Identifier('x'))". An absent
/// node is "nil".
std::string toString(const ASTNode* node, const TokenList& tokens);

} // namespace zelk
