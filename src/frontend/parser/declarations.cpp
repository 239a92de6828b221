/*
 * Parses variable and function declarations, along with anonymous functions, which share their
 * heads. One or two tokens of lookahead pick the rule, and whatever declares nothing is passed on
 * to the statement rules. Function bodies are blocks, and blocks read declarations again, so the
 * two sides recurse into each other. While a function is parsed, currentFunction_ points at it,
 * and the enclosing one is put back afterwards; that is how inner rules learn where they stand.
 */
#include "frontend/parser.hpp"

#include "util/text.hpp"

#include <utility>

namespace zelk {

using enum TokenType;

/// Null where the tokens consumed declare nothing.
const Declaration* Parser::declaration() {
    switch (kind(peek())) {
    case Var:
    case Let:
    case Const: return varDecl(step());
    case Function:
    case Coroutine:
    case Generator:
    case Operator:
        // Without a name it is no declaration, but an anonymous function that starts a statement.
        // Between backticks, even ":" is a name.
        if (kind(peek(1)) == LeftBrace || kind(peek(1)) == LeftParen ||
            (kind(peek(1)) != Identifier && lexeme(peek(1)) == ":")) {
            return statement();
        }
        // The keyword is still unread here, unlike in the variable case above, because funDecl
        // consumes it itself.
        return nested(&Parser::funDecl);
    case Comment: // A "#pragma[...]" is a comment like any other.
    case Type: step(); return nullptr;
    default: return statement();
    }
}

// ("var" | "let" | "const") identifier ["*"] [":" identifier] ["=" expression] ";"
const VarDecl* Parser::varDecl(TokenId keyword) {
    if (!check(Identifier)) {
        error(concat("expecting identifier after '", lexeme(keyword), "'"));
    }
    // The node is made before the optional marker, type and value are read, so the name is always
    // the token right after the keyword.
    const IdentExpr* name = tree_->newIdentExpr(step());
    const bool isPrivate = !parsePublicMarker(currentFunction_.node);
    const IdentExpr* type =
        match(":") ? expectIdentifier("expecting type name after ':'") : nullptr;

    // Only `var` may go without a value, and it then holds an implied nil. `let` and `const` fail
    // instead.
    const Expression* value = nullptr;
    if (match("=")) {
        value = expression();
    } else if (kind(keyword) == Var) {
        value = tree_->newNilExpr(TokenId::ImpliedNil);
    } else {
        error(concat(lexeme(keyword), " declaration requires an initializer"));
    }
    if (kind(keyword) == Const && !isConst(*value)) {
        error("constant initializer is not a constant");
    }
    expect(Semicolon, "expecting semicolon after declaration");
    // The two flags exclude each other: `const` sets the first, `let` the second, and `var`
    // neither.
    return tree_->newVarDecl(name, value, kind(keyword) == Const, isPrivate, keyword,
                             kind(keyword) == Let, type);
}

// ["*"]
bool Parser::parsePublicMarker(const Declaration* enclosingFunction) {
    // Without a marker nothing is checked, so private names are fine at any depth. The function
    // test comes before the scope test, so that a name in a function body gets the more specific
    // message although its block is a scope too.
    if (!match("*")) {
        return false;
    }
    if (enclosingFunction != nullptr) {
        error("cannot bind public names inside functions");
    }
    if (scopeDepth_ > 0) {
        error("cannot bind public names inside local scopes");
    }
    return true;
}

// ("fn" | "coroutine" | "generator" | "operator") identifier ["*"] head (";" | declaration* "}")
const Declaration* Parser::funDecl() {
    const TokenId keyword = step();
    if (!check(Identifier)) {
        unexpected(toString(LeftParen)); // What is not a name could only begin the parameters.
    }
    const IdentExpr* name = tree_->newIdentExpr(step());
    // The node exists before its head and body are parsed, because inner rules write to it: a
    // `return` in the body sets hasExplicitReturn through currentFunction_.
    FunDecl* function = tree_->newFunDecl(name, keyword);
    const OpenFunction enclosing = std::exchange(currentFunction_, {function, function});
    // The marker is judged by the enclosing function. By now currentFunction_ is the new function
    // itself, and testing that would reject every public function.
    function->isPrivate = !parsePublicMarker(enclosing.node);
    parseFunctionHead(*function);
    if (!match(Semicolon)) {
        // The head has already consumed the "{", so the token behind the current one is the
        // opening that blockStmt wants.
        function->body = blockStmt(peek(-1));
    }
    // Both operator rules wait until the body has been read, so a mistake inside the body is
    // reported before a missing argument or return type.
    if (kind(keyword) == Operator && function->arguments.empty()) {
        error("cannot declare operator without arguments");
    }
    if (kind(keyword) == Operator && function->returnType == nullptr) {
        error("operators must have a return type");
    }
    currentFunction_ = enclosing;
    return function;
}

// ("fn" | "coroutine" | "generator") head declaration* "}"
const LambdaExpr* Parser::lambdaExpr(TokenId keyword) {
    // The caller has consumed the keyword. A return type is not required here, and neither is a
    // parameter list, as the head accepts a bare "{".
    LambdaExpr* function = tree_->newLambdaExpr(keyword);
    const OpenFunction enclosing = std::exchange(currentFunction_, {function, function});
    parseFunctionHead(*function);
    function->body = blockStmt(peek(-1));
    currentFunction_ = enclosing;
    return function;
}

// [":" return-type] ["(" parameters ")" [":" return-type]] "{"
void Parser::parseFunctionHead(Callable& function) {
    // A return type in front of the parameters makes the list optional: `fn f: int {` is complete
    // at the brace and returns below.
    if (match(":")) {
        function.returnType = parseReturnType();
    }
    // On every normal return the "{" has been consumed, which both callers rely on when they look
    // one token back for it.
    if (match(LeftBrace)) {
        return;
    }
    expect(LeftParen);
    parseDeclArguments(function);
    if (match(":")) {
        function.returnType = parseReturnType();
    }
    expect(LeftBrace);
}

// ("fn" | "coroutine" | "generator") ["(" parameters ")"] [":" expression] | expression
const Expression* Parser::parseReturnType() {
    if (!check({Function, Coroutine, Generator})) {
        return expression();
    }
    // A function type is a lambda node without a body. Calling lambdaExpr instead would take the
    // "{" that follows as the body of the type, when it opens the body of the function being
    // declared.
    LambdaExpr* type = tree_->newLambdaExpr(step());
    if (match(LeftParen)) {
        parseDeclArguments(*type);
    }
    if (match(":")) {
        type->returnType = expression();
    }
    return type;
}

// "(" [parameter ["=" expression] ("," parameter ["=" expression])* [","]] ")"
void Parser::parseDeclArguments(Callable& function) {
    checkNesting(nesting_.enter()); // The way in here takes much stack, so it counts as a level.
    std::vector<Argument> arguments;
    std::vector<const Expression*> defaults;
    while (!check(RightParen)) {
        parseDeclArgument(arguments);
        // Since a parameter without a default cannot follow one that has it, the defaults belong
        // to the last parameters. In `(a: int, b: int = 1, c: int = 2)` the list holds 1 and 2,
        // for `b` and `c`.
        if (match("=")) {
            defaults.push_back(expression());
        } else if (!defaults.empty()) {
            error("positional argument cannot follow default argument in function declaration");
        }
        // A comma leads back to the loop test, so one trailing comma before ")" is accepted.
        if (!match(Comma)) {
            break;
        }
    }
    expect(RightParen);
    // Types can be checked only now, because a parameter may get its type from a later one, as `a`
    // does in `a, b: int`.
    for (const Argument& argument : arguments) {
        if (argument.valueType == nullptr) {
            error(concat("missing type declaration for '", lexeme(argument.name->token),
                         "' in function declaration"));
        }
    }
    function.arguments = tree_->copy<Argument>(arguments);
    function.defaults = tree_->copy<const Expression*>(defaults);
    nesting_.leave();
}

// identifier [":" ["var" | "ptr" | "ref"] expression]
void Parser::parseDeclArgument(std::vector<Argument>& arguments) {
    // Tested before the parameter is read, so the 255th still passes and the 256th fails.
    if (arguments.size() >= 255) {
        error("cannot have more than 255 arguments in function declaration");
    }
    Argument parameter{.name = expectIdentifier("expecting parameter name")};
    if (match(":")) {
        // At most one marker is taken. Each later match is skipped once an earlier one has
        // succeeded, so a second marker is not consumed here.
        parameter.mutable_ = match(Var);
        parameter.isPtr = !parameter.mutable_ && match(Ptr);
        parameter.isRef = !parameter.mutable_ && !parameter.isPtr && match(Ref);
        parameter.valueType = expression();

        // In `a, b: var int`, `a` has been waiting for a type. It takes the marker with it.
        for (auto it = arguments.rbegin(); it != arguments.rend() && it->valueType == nullptr;
             ++it) {
            // The whole parameter is copied over the waiting one, so its own name has to be saved
            // and put back. In `a, b: int, c, d: str` the walk back from `d` fills in `c` and
            // stops at `b`, which has a type.
            const IdentExpr* name = it->name;
            *it = parameter;
            it->name = name;
        }
    }
    // The parameter is not in the list yet, or it would count as a duplicate of itself.
    if (tree_->isNamedIn(*parameter.name, arguments)) {
        error("duplicate parameter name in function declaration");
    }
    arguments.push_back(parameter);
}

} // namespace zelk
