/*
 * Parses statements, picking the rule by the first token; each keyword rule is called with its
 * keyword already consumed. Rules that depend on their surroundings read shared state:
 * currentLoop_ for `break` and `continue`, currentFunction_ for `return`, `defer`, `yield` and
 * `await`. Loops set currentLoop_ for their own extent and then restore it. Blocks collect their
 * contents on one stack shared by all open blocks, and `for` has no node of its own but is rebuilt
 * from blocks and a while loop.
 */
#include "frontend/parser.hpp"

#include <array>
#include <utility>

namespace zelk {

using enum TokenType;

const Statement* Parser::anyStatement() {
    switch (kind(peek())) {
    case LeftBrace: return blockStmt(step());
    case If: return ifStmt(step());
    case While: return whileStmt(step());
    case For: return forStmt(step());
    case Foreach: return forEachStmt(step());
    case Break: return breakStmt(step());
    case Continue: return continueStmt(step());
    case Return: return returnStmt(step());
    case Import:
    case From: return importStmt(step());
    case Raise: return raiseStmt(step());
    case Assert: return assertStmt(step());
    case Defer: return deferStmt(step());
    // At the start of a statement `yield` and `await` get statement nodes. Only further inside an
    // expression do they reach yieldExpr and awaitExpr.
    case Yield: return yieldStmt(step());
    case Await: return awaitStmt(step());
    case Try: return tryStmt(step());
    default: return expressionStatement();
    }
}

// expression ";"
const Statement* Parser::expressionStatement() {
    const Expression* value = expression();
    expect(Semicolon, "missing semicolon after expression");
    return tree_->newExprStmt(value, value->token);
}

// "{" declaration* "}"
const BlockStmt* Parser::blockStmt(TokenId opening) {
    beginScope();
    // All open blocks share this stack, and each owns the part from its own start. If the outer
    // block holds 2 nodes, an inner one starts at 2, adds its 3, and cuts the stack back to 2. It
    // is an index because adding nodes may move the storage.
    const std::size_t first = openBlocks_.size();
    while (!check(RightBrace) && !done()) {
        // Comments and the like come back as null and leave no trace in the block.
        if (const Declaration* node = declaration()) {
            openBlocks_.push_back(node);
        }
    }
    expect(RightBrace, "expecting '}'");
    // The span is taken only after the last push, which could have moved the storage. It points
    // into the stack that is cut back next, so the tree cannot keep the span itself.
    const BlockStmt* block = tree_->newBlockStmt(std::span(openBlocks_).subspan(first), opening);
    openBlocks_.resize(first);
    endScope();
    return block;
}

// "if" "(" expression ")" statement ["else" statement]
const Statement* Parser::ifStmt(TokenId keyword) {
    expect(LeftParen, "expecting '(' before if condition");
    const Expression* condition = expression();
    expect(RightParen, "expecting ')' after if condition");
    const Statement* thenBranch = statement();
    // An inner `if` sees the `else` first, so in `if (a) if (b) x; else y;` it belongs to `if
    // (b)`.
    const Statement* elseBranch = match(Else) ? statement() : nullptr;
    return tree_->newIfStmt(condition, thenBranch, elseBranch, keyword);
}

// "while" "(" expression ")" statement
const Statement* Parser::whileStmt(TokenId keyword) {
    beginScope();
    // The outer context is saved rather than reset, so that after an inner loop a `break` is still
    // accepted in the outer one, but not behind the outermost.
    const LoopContext enclosing = std::exchange(currentLoop_, LoopContext::Loop);
    expect(LeftParen, "expecting '(' before while loop condition");
    const Expression* condition = expression();
    expect(RightParen, "unterminated while loop condition");
    const Statement* body = statement();
    currentLoop_ = enclosing;
    endScope();
    return tree_->newWhileStmt(condition, body, keyword);
}

// "for" "(" (";" | "var" ... ";" | expression ";") [expression] ";" [expression] ")" statement
//
// The tree is that of `{ initializer; while (condition) { body; increment; } }`. Each block is
// built only if its initializer or increment is there.
const Statement* Parser::forStmt(TokenId keyword) {
    // The scope opens before the initializer is read, so a public name there, as in `for (var i* =
    // 0; ...)`, is rejected.
    beginScope();
    const LoopContext enclosing = std::exchange(currentLoop_, LoopContext::Loop);
    expect(LeftParen, "expecting '(' after 'for'");
    const Declaration* initializer = nullptr;
    // Each way through consumes the first ";": varDecl and expressionStatement take their own, and
    // an empty initializer is nothing but that token.
    if (check(Var)) {
        initializer = varDecl(step());
    } else if (!match(Semicolon)) {
        initializer = expressionStatement();
    }
    // A missing condition counts as true, so `for (;;)` becomes a plain endless while loop with no
    // block around it.
    const Expression* condition =
        check(Semicolon) ? tree_->newTrueExpr(TokenId::ImpliedTrue) : expression();
    expect(Semicolon, "expecting ';' after for loop condition");
    const Expression* increment = check(RightParen) ? nullptr : expression();
    expect(RightParen, "unterminated for loop increment");
    const Statement* body = statement();
    currentLoop_ = enclosing;
    endScope();

    // Builds the two-entry blocks directly. Everything in them is already parsed, so openBlocks_
    // is not involved.
    const auto blockOf = [&](const Declaration* first, const Declaration* second) {
        return tree_->newBlockStmt(std::array{first, second}, keyword);
    };
    // The increment goes in first, inside the loop, and the initializer last, around it. `for (var
    // i = 0; i < 3; i += 1) f(i);` becomes `{ var i = 0; while (i < 3) { f(i); i += 1; } }`.
    if (increment != nullptr) {
        body = blockOf(body, tree_->newExprStmt(increment, increment->token));
    }
    // The last argument records that the body ends in an increment. The block alone cannot show
    // it, as a block written out in the input looks the same.
    const Statement* loop = tree_->newWhileStmt(condition, body, keyword, increment != nullptr);
    return initializer != nullptr ? blockOf(initializer, loop) : loop;
}

// "foreach" "(" identifier ":" expression ")" statement
const Statement* Parser::forEachStmt(TokenId keyword) {
    const LoopContext enclosing = std::exchange(currentLoop_, LoopContext::Loop);
    expect(LeftParen, "expecting '(' after 'foreach'");
    // Given no message, this and the bare expects below fall back on the generic text from
    // unexpected().
    const IdentExpr* identifier = expectIdentifier();
    expect(":");
    const Expression* iterated = expression();
    expect(RightParen);
    const Statement* body = statement();
    currentLoop_ = enclosing;
    return tree_->newForEachStmt(identifier, iterated, body, keyword);
}

// "break" ";"
const Statement* Parser::breakStmt(TokenId keyword) {
    if (currentLoop_ != LoopContext::Loop) {
        error("'break' cannot be used outside loops");
    }
    expect(Semicolon, "missing semicolon after break statement");
    return tree_->newBreakStmt(keyword);
}

// "continue" ";"
const Statement* Parser::continueStmt(TokenId keyword) {
    if (currentLoop_ != LoopContext::Loop) {
        error("'continue' cannot be used outside loops");
    }
    expect(Semicolon, "missing semicolon after continue statement");
    return tree_->newContinueStmt(keyword);
}

// "return" [expression] ";"
const Statement* Parser::returnStmt(TokenId keyword) {
    // Besides rejecting a `return` at top level, this guarantees that currentFunction_.parts is
    // not null when it is written to below.
    requireFunction("'return' cannot be used outside functions");
    const Expression* value = check(Semicolon) ? nullptr : expression();
    expect(Semicolon, "missing semicolon after return statement");
    // Marks the innermost function only: a `return` in an anonymous function says nothing about
    // the function around it.
    currentFunction_.parts->hasExplicitReturn = true;
    return tree_->newReturnStmt(value, keyword);
}

// "import" identifier ";"
const Statement* Parser::importStmt(TokenId keyword) {
    const IdentExpr* name = expectIdentifier("expecting module name(s) after import statement");
    expect(Semicolon, "missing semicolon after import statement");
    return tree_->newImportStmt(name, keyword);
}

// "raise" [expression] ";"
const Statement* Parser::raiseStmt(TokenId keyword) {
    // A bare `raise` keeps a null pointer here, as a bare `return` does, so users of the node have
    // to allow for it.
    const Expression* exception = check(Semicolon) ? nullptr : expression();
    expect(Semicolon, "missing semicolon after raise statement");
    return tree_->newRaiseStmt(exception, keyword);
}

// "assert" expression ";"
const Statement* Parser::assertStmt(TokenId keyword) {
    const Expression* condition = expression();
    expect(Semicolon, "missing semicolon after assert statement");
    return tree_->newAssertStmt(condition, keyword);
}

// "defer" expression ";"
const Statement* Parser::deferStmt(TokenId keyword) {
    requireFunction("'defer' cannot be used outside functions");
    const Expression* deferred = expression();
    expect(Semicolon, "missing semicolon after defer statement");
    return tree_->newDeferStmt(deferred, keyword);
}

// "yield" [expression] ";"
const Statement* Parser::yieldStmt(TokenId keyword) {
    if (!requireFunction("'yield' cannot be outside functions").isGenerator) {
        error("'yield' can only be used inside generators");
    }
    // Unlike a bare `return`, a bare `yield` gets an implied nil node, so its value is never null.
    const Expression* value =
        check(Semicolon) ? tree_->newNilExpr(TokenId::ImpliedNil) : expression();
    expect(Semicolon, "missing semicolon after yield statement");
    return tree_->newYieldStmt(value, keyword);
}

// "await" expression ";"
const Statement* Parser::awaitStmt(TokenId keyword) {
    requireCoroutine();
    const Expression* awaited = expression();
    expect(Semicolon, "missing semicolon after await statement");
    return tree_->newAwaitStmt(awaited, keyword);
}

// "try" statement ("except" identifier statement)* ["else" statement] ["finally" statement]
const Statement* Parser::tryStmt(TokenId keyword) {
    // The body may be any statement, and an `if` without braces takes a following `else` for
    // itself before the `try` can see it.
    const Statement* body = statement();
    std::vector<Handler> handlers;
    while (match(Except)) {
        // Anything but a name after "except" is dropped, and has no statement of its own.
        if (const Expression* name = expression(); name->kind == NodeKind::identExpr) {
            handlers.push_back({statement(), &name->as<IdentExpr>()});
        }
    }
    const Statement* elseClause = match(Else) ? statement() : nullptr;
    const Statement* finallyClause = match(Finally) ? statement() : nullptr;
    // Only stored handlers count, so a lone `except` that was dropped still ends in this error.
    if (handlers.empty() && elseClause == nullptr && finallyClause == nullptr) {
        error("expecting 'except', 'finally' or 'else' statement after 'try' block");
    }
    // Every handler has a name for now. This is the rule for when one may go without.
    for (std::size_t i = 0; i + 1 < handlers.size(); ++i) {
        if (handlers[i].exc == nullptr) {
            error("catch-all exception handler with bare 'except' must come last in try statement");
        }
    }
    // The finally clause goes before the else clause, the reverse of their order in the input.
    // Both have the same type, so the compiler would not notice a swap.
    return tree_->newTryStmt(body, handlers, finallyClause, elseClause, keyword);
}

/// The innermost function being parsed. Outside every function, fails with the message.
const Callable& Parser::requireFunction(std::string_view message) const {
    // error() throws, so the dereference below is reached only with a function at hand.
    if (currentFunction_.parts == nullptr) {
        error(message);
    }
    return *currentFunction_.parts;
}

void Parser::requireCoroutine() const {
    // Only the innermost function counts: a plain `fn` inside a coroutine cannot use `await`.
    if (!requireFunction("'await' cannot be used outside functions").isAsync) {
        error("'await' can only be used inside coroutines");
    }
}

} // namespace zelk
