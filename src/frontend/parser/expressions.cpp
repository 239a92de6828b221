/*
 * Parses expressions by descending through one level per operator class, from assignment down to
 * power, then through prefix operators and postfix chains to the literals and names. A binary
 * level takes its operands from the next tighter level and loops while the current token is of its
 * own class. Which tokens are operators is settled by the table filled before parsing, so a level
 * whose class does not come up hands its operand through unchanged. Prefixes and chains report
 * their depth to nesting_, which bounds how deep the tree may get.
 */
#include "frontend/parser.hpp"

#include "util/text.hpp"

namespace zelk {

using enum TokenType;

/// The class of the current token. Every level asks in turn, so the answer is kept.
[[gnu::noinline]] Precedence Parser::precedence() {
    // The kept answer depends on the token index alone. That holds because operators are
    // registered before parsing begins, so the class of a token cannot change while it is current.
    if (classified_ != TokenId{current_}) {
        classified_ = TokenId{current_};
        precedence_ = operators_.getPrecedence(lexeme(classified_));
    }
    return precedence_;
}

// No binary operator is of the class `Arrow`: an expression ends in front of one.
const Expression* Parser::parseArrow() {
    return parseAssign();
}

// or [assign-operator expression]
const Expression* Parser::parseAssign() {
    // The left side is parsed as an ordinary expression, and only the operator behind it shows
    // that it is a target.
    const Expression* target = parseOr();
    if (precedence() != Precedence::Assign) {
        return target;
    }
    const TokenId op = step();
    // The right side is a full expression, so assignments group to the right: with `+=` declared,
    // `a += b += c` is `a += (b += c)`.
    const Expression* value = expression();
    switch (target->kind) {
    case NodeKind::identExpr:
    case NodeKind::sliceExpr: return tree_->newAssignExpr(target, value, op);
    // `a.b` has already been built as a read, so its parts are taken over into a node that writes.
    case NodeKind::getItemExpr: {
        const auto& item = target->as<GetItemExpr>();
        return tree_->newSetItemExpr(item.obj, item.name, value, op);
    }
    // Something like `a + b += 1` ends up here, as its left side is a binary node. The value has
    // been parsed by then, so a mistake in it is reported first.
    default: error("invalid assignment target");
    }
}

// operand (operator operand)*
template <Precedence level, Parser::Rule operand>
const Expression* Parser::parseBinary() {
    // Starts the reach afresh at the current depth. At depth 2, `a + b + c` starts at 2 and its
    // two links bring it to 4. The outer reach is kept and merged in at the end.
    const int outerReach = nesting_.beginChain();
    const Expression* left = (this->*operand)();
    // Looping here makes operators of one class group to the left, whatever their spelling: `a - b
    // + c` is `(a - b) + c`.
    while (precedence() == level) {
        left = makeBinary(left, operand);
    }
    nesting_.endChain(outerReach);
    return left;
}

// Out of line, so that the levels that an operand only passes through take little stack.
[[gnu::noinline]] const Expression* Parser::makeBinary(const Expression* left, Rule operand) {
    const TokenId op = step();
    const Expression* right = (this->*operand)();
    // Linked only after the right operand, so that the reach covers both sides before the new node
    // is put on top of them.
    checkNesting(nesting_.link());
    return tree_->newBinaryExpr(left, op, right);
}

const Expression* Parser::parseOr() {
    return parseBinary<Precedence::Or, &Parser::parseAnd>();
}

const Expression* Parser::parseAnd() {
    return parseBinary<Precedence::And, &Parser::parseCmp>();
}

const Expression* Parser::parseCmp() {
    return parseBinary<Precedence::Compare, &Parser::parseAdd>();
}

const Expression* Parser::parseAdd() {
    return parseBinary<Precedence::Addition, &Parser::parseMul>();
}

const Expression* Parser::parseMul() {
    return parseBinary<Precedence::Multiplication, &Parser::parsePow>();
}

const Expression* Parser::parsePow() {
    return parseBinary<Precedence::Power, &Parser::unary>();
}

// operator unary | call
const Expression* Parser::unary() {
    // Any declared operator may be a prefix, including those that are also binary. A prefix binds
    // tighter than every binary operator but looser than a postfix: `-a ** b` is `(-a) ** b`,
    // while `-a.b` is `-(a.b)`.
    if (!operators_.contains(lexeme(peek()))) {
        return call();
    }
    const TokenId op = step();
    return tree_->newUnaryExpr(op, nested(&Parser::unary));
}

// primary ("(" arguments ")" | "." identifier | "[" ends "]")*
const Expression* Parser::call() {
    const int outerReach = nesting_.beginChain();
    const Expression* result = primary();
    while (true) {
        if (match(LeftParen)) {
            result = makeCall(result);
        } else if (match(Dot)) {
            const IdentExpr* name = expectIdentifier("expecting attribute name after '.'");
            result = tree_->newGetItemExpr(result, name, name->token);
        } else if (match(LeftBracket)) {
            result = makeSlice(result);
        } else {
            break;
        }
        // Every postfix wraps all that came before it, so each one adds a level although the loop
        // does not recurse.
        checkNesting(nesting_.link());
    }
    nesting_.endChain(outerReach);
    return result;
}

// "(" [expression ("," expression)*] ")", where an assignment to a name is a keyword argument
const Expression* Parser::makeCall(const Expression* callee) {
    const TokenId opening = peek(-1);
    std::vector<const Expression*> positionals;
    std::vector<KeywordArgument> keyword;
    // After a comma another argument is required, so there is no trailing comma as in parameter
    // lists: `f(a,)` fails at the ")".
    for (bool more = !check(RightParen); more; more = match(Comma)) {
        if (positionals.size() + keyword.size() >= 255) {
            error("call can not have more than 255 arguments");
        }
        const Expression* argument = expression();
        // The target must be a bare name. An assignment to a slice is an assignExpr as well but
        // stays positional, and so does an assignment in parentheses, which arrives as a grouping.
        if (argument->kind == NodeKind::assignExpr &&
            argument->as<AssignExpr>().name->kind == NodeKind::identExpr) {
            const auto& assignment = argument->as<AssignExpr>();
            const auto& name = assignment.name->as<IdentExpr>();
            if (tree_->isNamedIn(name, keyword)) {
                error("duplicate keyword argument in call");
            }
            keyword.push_back({&name, assignment.value});
        } else if (keyword.empty()) {
            positionals.push_back(argument);
        } else {
            error("positional argument cannot follow keyword argument in call");
        }
    }
    expect(RightParen);
    return tree_->newCallExpr(callee, {positionals, keyword}, opening);
}

// "[" (":" | expression [":"])* "]"
const Expression* Parser::makeSlice(const Expression* subject) {
    const TokenId opening = peek(-1);
    std::vector<const Expression*> ends;
    // At the end of the input the loop gives up, and the missing "]" is reported below.
    while (!check(RightBracket) && !done()) {
        // A ":" where an end should begin stands for an implied nil and is then consumed as the
        // separator. So `[:b]` gives nil and `b`, `[a:]` gives only `a`, `[:]` gives one nil, and
        // `[]` gives nothing.
        ends.push_back(check(":") ? tree_->newNilExpr(TokenId::ImpliedNil) : expression());
        match(":");
    }
    expect(RightBracket, "expecting ']'");
    return tree_->newSliceExpr(subject, ends, opening);
}

// literal | identifier | grouping | yield | await | anonymous function
const Expression* Parser::primary() {
    switch (kind(peek())) {
    case True: return tree_->newTrueExpr(step());
    case False: return tree_->newFalseExpr(step());
    case Infinity: return tree_->newInfExpr(step());
    case NotANumber: return tree_->newNaNExpr(step());
    case Nil: return tree_->newNilExpr(step());
    case Integer: return tree_->newIntExpr(step());
    case Float: return tree_->newFloatExpr(step());
    case Hex: return tree_->newHexExpr(step());
    case Octal: return tree_->newOctExpr(step());
    case Binary: return tree_->newBinExpr(step());
    case String: return tree_->newStrExpr(step());
    case Identifier: return tree_->newIdentExpr(step());
    case LeftParen: return groupingExpr(step());
    case Yield: return yieldExpr(step());
    case Await: return awaitExpr(step());
    case Function:
    case Coroutine:
    case Generator: return lambdaExpr(step());
    case RightParen:
    case RightBrace:
    case RightBracket: error(concat("unmatched '", lexeme(peek()), "'"));
    default: error("invalid syntax");
    }
}

// "(" expression ")"
const Expression* Parser::groupingExpr(TokenId opening) {
    const Expression* inner = expression();
    expect(RightParen, "unterminated parenthesized expression");
    return tree_->newGroupingExpr(inner, opening);
}

// "yield" [expression]
const Expression* Parser::yieldExpr(TokenId keyword) {
    if (!requireFunction("'yield' cannot be used outside functions").isGenerator) {
        error("'yield' cannot be used outside generators");
    }
    // None of these tokens can begin a value, so a `yield` in front of one stands alone, as in
    // `(yield)`.
    const bool isBare = check({RightBrace, RightBracket, RightParen, Comma, Semicolon});
    return tree_->newYieldExpr(isBare ? tree_->newNilExpr(TokenId::Blank) : expression(), keyword);
}

// "await" expression
const Expression* Parser::awaitExpr(TokenId keyword) {
    requireCoroutine();
    // The operand is a whole expression and not just the next call, so `await f() + 1` awaits the
    // sum.
    return tree_->newAwaitExpr(expression(), keyword);
}

} // namespace zelk
