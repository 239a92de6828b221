/*
 * Turns source text into a printed syntax tree, or into the line, token and message of the parse
 * error, and compares that with the expected text in tables. Three helpers build on each other:
 * one parses and prints, the next strips common wrappers from the result, and the last also
 * declares a set of operators and cuts them off again. The tests at the end drive the lexer and
 * parser by hand, to cover unusual token streams and the reuse of one parser.
 */
#include "support/cases.hpp"
#include "support/sources.hpp"
#include "support/stages.hpp"
#include "util/text.hpp"

#include <regex>

namespace zelk::test {
namespace {

using namespace std::string_literals;

/// The printed declarations, or "line at 'lexeme': message".
std::string printed(const std::string& source) {
    // Both outcomes become plain text so that one table can mix them. Only a `ParseError` is
    // turned into text; another kind of exception leaves the function.
    try {
        const auto tree = parsed(source);
        std::string text;
        for (const Declaration* node : tree->declarations) {
            text += concat(text.empty() ? "" : " ", toString(node, tree->tokens()));
        }
        return text;
    } catch (const ParseError& error) {
        // At the end of the input the lexeme is empty, so `a` and a line break give a text that
        // starts with `2 at '': `.
        return concat(std::to_string(error.token.line), " at '", error.token.lexeme,
                      "': ", error.message());
    }
}

/// Like `printed`, but without the wrappers that would fill every row: `Identifier('a')` is a,
/// `Literal(1)` is 1, `Operator('+')` is + and `ExpressionStatement` is Do.
std::string brief(const std::string& source) {
    // Only one of the two groups takes part in a match and the other expands to nothing, so `$1$2`
    // is whichever was found: `Unary(Operator('-'), Identifier('x'))` becomes `Unary(-, x)`. The
    // second group takes word characters alone, so `Literal(1.5)` and string literals keep their
    // wrapper.
    static const std::regex wrapper(R"((?:Identifier|Operator)\('([^']*)'\)|Literal\((\w*)\))");
    static const std::regex statement("ExpressionStatement");
    return std::regex_replace(std::regex_replace(printed(source), wrapper, "$1$2"), statement,
                              "Do");
}

/// Like `brief`, with operators of every class declared below the source.
std::string withOperators(const std::string& source) {
    std::string declarations;
    // The declarations go below the source so that line numbers in its errors stay as written. Use
    // before declaration works because the parser looks through the tokens for operators first.
    for (const auto* name : {":=", "or", "and", "<", "+", "-", "*", "**", "->", "?"}) {
        declarations += concat("\noperator `", name, "`(a: int): int {;");
    }
    const std::string text = brief(source + declarations);
    // The first function printed is taken as the start of the added operators, so a row that
    // declares a function of its own would lose everything from there on. An error text has no
    // such part; `find` then returns `npos` and the whole text is kept.
    return text.substr(0, text.find(" FunDecl"));
}

// This table uses `printed`, since the wrappers themselves are under test. Literals are not always
// printed as they were typed: `0b1` is padded to eight digits, and in strings `\n` comes out as
// `\x0A` and `\b` as `\x7F`.
TEST(Printer, Leaves) {
    expectCases(
        printed,
        {
            {"-x; operator `-`(a: nil): inf {;",
             "ExpressionStatement(Unary(Operator('-'), Identifier('x'))) "
             "FunDecl(name=Identifier('-'), "
             "body=nil, type=Literal(inf), arguments=[(name: Identifier('a'), valueType: "
             "Literal(nil), "
             "mutable: false, isRef: false, isPtr: false)], defaults=[], async=false, "
             "generator=false, private=true)"},
            {"a[true false nan 1'u8 1.5 0xF 0o7 0b1];",
             "ExpressionStatement(Slice(Identifier('a'), ends=[Literal(true), Literal(false), "
             "Literal(nan), Literal(1'u8), Literal(1.5), Literal(0xF), Literal(0o7), "
             "Literal(0b00000001)]))"},
            {R"(raise "a\n\"'\\\xC3\b";)", R"(Raise(Literal("a\x0A\"\'\\\xC3\x7F")))"},
            {R"(raise r"a"; raise """b""";)",
             R"(Raise(Literal("\"a")) Raise(Literal("\"\"b\"\"")))"},
        });
}

TEST(OperatorTable, SpellingDecidesTheClass) {
    using enum Precedence;
    // The rows hold near misses on purpose. `**` is Power but `***` is Multiplication, `+` is
    // Addition but `+=` is Assign and `+->` is Arrow, and `and` is And while `And` has no class,
    // because case counts.
    const std::pair<Precedence, std::vector<std::string_view>> classes[] = {
        {Arrow, {"->", "~>", "=>", "+->"}},
        {Assign, {":=", "+=", "**=", "|=", "$="}},
        {Or, {"or"}},
        {And, {"and"}},
        {Compare, {"=", "==", "<=", ">", "!="}},
        {Addition, {"+", "-", "|", "~="}},
        {Multiplication, {"*", "***", "%", "/", "\\"}},
        {Power, {"**", "$"}},
        {None, {"?", "?=", "And", "not"}},
    };
    // One table takes all the lexemes, so each lookup also has to hold with the earlier ones still
    // present.
    OperatorTable table = newOperatorTable();
    for (const auto& [expected, lexemes] : classes) {
        for (const std::string_view lexeme : lexemes) {
            table.addOperator(lexeme);
            EXPECT_EQ(table.getPrecedence(lexeme), expected) << lexeme;
        }
    }
    // Adding an empty lexeme leaves no entry behind.
    table.addOperator("");
    EXPECT_FALSE(table.contains(""));
    // `++` was not added, yet the lookup answers Arrow. A result of Arrow therefore does not show
    // that an operator was declared; `contains` is what tells.
    EXPECT_EQ(table.getPrecedence("++"), Arrow);
}

// Operators of one class group to the left, even `**`, while assignment groups to the right. Unary
// operators bind tighter than binary ones but looser than attribute access, so `?b.c` applies `?`
// to `b.c`. `->` and `?` work in front of an operand but not between two, and `/` fails because
// the helper does not declare it.
TEST(Parser, Operators) {
    expectCases(
        withOperators,
        {
            {"a or b and c < d + e * f `**` g;",
             "Do(Binary(a, or, Binary(b, and, Binary(c, <, Binary(d, +, Binary(e, *, Binary(f, **, "
             "g)))))))"},
            {"a `**` b * c + d < e and f or g;", "Do(Binary(Binary(Binary(Binary(Binary(Binary(a, "
                                                 "**, b), *, c), +, d), <, e), and, f), or, g))"},
            {"a - b + c;", "Do(Binary(Binary(a, -, b), +, c))"},
            {"a `**` b `**` c;", "Do(Binary(Binary(a, **, b), **, c))"},
            {"-a `**` - ?b.c;",
             "Do(Binary(Unary(-, a), **, Unary(-, Unary(?, GetItem(obj=b, name=c)))))"},
            {"`->` (a + b);", "Do(Unary(->, Grouping(Binary(a, +, b))))"},
            {"a `:=` b[0] `:=` c or d;",
             "Do(Assign(name=a, value=Assign(name=Slice(b, ends=[0]), value=Binary(c, or, d))))"},
            {"a.b `:=` 1;", "Do(SetItem(obj=a, name=b, value=1))"},
            {"f() `:=` 1;", "1 at '1': invalid assignment target"},
            {"a `->` b;", "1 at 'a': missing semicolon after expression"},
            {"a ? b;", "1 at 'a': missing semicolon after expression"},
            {"a / b;", "1 at 'a': missing semicolon after expression"},
            {"a + # why\nb;", "1 at '+': invalid syntax"},
        });
}

// An argument counts as a keyword only if a plain name stands before `:=`, so `a[0] := 2` is a
// positional assignment. Quoting a name does not make it a different one, hence the duplicate `k`.
// In a slice an omitted bound is kept as `nil` only when a later one follows: `[:j]` gives `[nil,
// j]` but `[i:]` gives `[i]`. Positional and keyword arguments share the limit of 255, so one plus
// 255 is refused.
TEST(Parser, CallsAttributesAndSubscripts) {
    expectCases(
        withOperators,
        {
            {"f().a[];",
             "Do(Slice(GetItem(obj=Call(f, arguments=(positionals=[], keyword=[])), name=a), "
             "ends=[]))"},
            {"f(1, a[0] `:=` 2, k `:=` 3, l `:=` 4);",
             "Do(Call(f, arguments=(positionals=[1, Assign(name=Slice(a, ends=[0]), value=2)], "
             "keyword=[(name: k, value: 3), (name: l, value: 4)])))"},
            {"a[i:]; a[:j]; a[i::k];",
             "Do(Slice(a, ends=[i])) Do(Slice(a, ends=[nil, j])) Do(Slice(a, ends=[i, nil, k]))"},
            {"f(k `:=` 1, `k` `:=` 2);", "1 at '2': duplicate keyword argument in call"},
            {"f(k `:=` 1, 2);",
             "1 at '2': positional argument cannot follow keyword argument in call"},
            {"f(" + numbered("", 256) + ");",
             "1 at ',': call can not have more than 255 arguments"},
            {"f(1, " + numbered(" `:=` 1", 255) + ");",
             "1 at ',': call can not have more than 255 arguments"},
            {"f(1,);", "1 at ',': unmatched ')'"},
            {"a.if;", "1 at '.': expecting attribute name after '.'"},
        });
    // The other side of the limit: exactly 255 arguments or parameters are still accepted.
    EXPECT_NO_THROW(parsed("f(" + numbered("", 255) + "); fn f(" + numbered(": t", 255) + ") {;"));
}

TEST(Parser, ErrorsStandAtTheTokenConsumedLastOrAtTheEnd) {
    expectCases(brief,
                {
                    {"a\nb;", "1 at 'a': missing semicolon after expression"},
                    {"a\n", "2 at '': missing semicolon after expression"},
                    {"]\n\na;", "3 at '': unmatched ']'"},
                    {"f(1", "1 at '': expecting token of kind RightParen, found EndOfFile instead"},
                    {"a[1", "1 at '': expecting ']'"},
                    {"(a;", "1 at 'a': unterminated parenthesized expression"},
                    {"a; 'c';", "1 at ';': invalid syntax"},
                    {"a; enum;", "1 at ';': invalid syntax"},
                    {"\"\0\xFF\" b;"s, "1 at '\"\0\xFF\"': missing semicolon after expression"s},
                });
}

// There is no node for `for`: it becomes a `While`. A missing condition becomes `true`, the
// increment is appended to the body in a block, and an initializer wraps the whole loop in a
// further block that limits its scope. An `else` belongs to the nearest `if`, and in a `try` it
// comes before `finally`.
TEST(Parser, Statements) {
    expectCases(
        brief, {
                   {"# note\n#pragma[x]\ntype", ""},
                   {"{ # note\n} type { a; { b; } c; }",
                    "Block([]) Block([Do(a), Block([Do(b)]), Do(c)])"},
                   {"if (a) if (b) c; else d;",
                    "If(condition=a, thenBranch=If(condition=b, thenBranch=Do(c), "
                    "elseBranch=Do(d)), elseBranch=nil)"},
                   {"while (a) { break; continue; }",
                    "While(condition=a, body=Block([Break(), Continue()]))"},
                   {"for (;;) s;", "While(condition=true, body=Do(s))"},
                   {"for (; c; n) s;", "While(condition=c, body=Block([Do(s), Do(n)]))"},
                   {"for (i;;) break;", "Block([Do(i), While(condition=true, body=Break())])"},
                   {"for (var i; c; n) s;",
                    "Block([Var(name=i, value=nil, const=false, private=true, type=nil), "
                    "While(condition=c, body=Block([Do(s), Do(n)]))])"},
                   {"foreach (a: b) break;", "ForEach(identifier=a, expression=b, body=Break())"},
                   {"import a; raise; assert b;", "Import(a) Raise(nil) Assert(b)"},
                   {"try a; except E b; except 5 except F c; else d; finally e;",
                    "TryStmt(body=Do(a), handlers=@[(body: Do(b), exc: E), (body: Do(c), exc: F)], "
                    "finallyClause=Do(e), elseClause=Do(d))"},
                   {"try a; else b;",
                    "TryStmt(body=Do(a), handlers=@[], finallyClause=nil, elseClause=Do(b))"},
               });
}

// Parsing ends at the first error, so most rows simply stop there. Rows for `break`, `return`,
// `yield` and the like open a loop or function first, so that the missing semicolon is the only
// mistake. A `for` initializer may start with `var` but not with `let`, and a comment between a
// branch and its `else` separates the two. `from` is an ordinary name here, so `from a;` is a name
// without a semicolon.
TEST(Parser, MalformedStatements) {
    expectCases(
        brief,
        {
            {"{ a;", "1 at '': expecting '}'"},
            {"if a", "1 at 'if': expecting '(' before if condition"},
            {"if (a b", "1 at 'a': expecting ')' after if condition"},
            {"if (a) var b;", "1 at ')': invalid syntax"},
            {"if (a) b; # note\nelse c;", "1 at '# note': invalid syntax"},
            {"while a", "1 at 'while': expecting '(' before while loop condition"},
            {"while (a b", "1 at 'a': unterminated while loop condition"},
            {"for a", "1 at 'for': expecting '(' after 'for'"},
            {"for (let i", "1 at '(': invalid syntax"},
            {"for (; a)", "1 at 'a': expecting ';' after for loop condition"},
            {"for (;; a;", "1 at 'a': unterminated for loop increment"},
            {"foreach a", "1 at 'foreach': expecting '(' after 'foreach'"},
            {"foreach (1", "1 at '(': expecting token of kind Identifier, found Integer instead"},
            {"foreach (a in", "1 at 'a': expecting token of kind :, found Identifier instead"},
            {"import 1", "1 at 'import': expecting module name(s) after import statement"},
            {"import a.b;", "1 at 'a': missing semicolon after import statement"},
            {"from a;", "1 at 'from': missing semicolon after expression"},
            {"try {} except 5 {}",
             "1 at '5': expecting 'except', 'finally' or 'else' statement after 'try' block"},
            {"try {} finally {} else {}", "1 at '}': invalid syntax"},
            {"for (;;) break", "1 at '': missing semicolon after break statement"},
            {"for (;;) continue", "1 at '': missing semicolon after continue statement"},
            {"raise a", "1 at '': missing semicolon after raise statement"},
            {"assert a", "1 at '': missing semicolon after assert statement"},
            {"fn { return a", "1 at '': missing semicolon after return statement"},
            {"fn { defer a", "1 at '': missing semicolon after defer statement"},
            {"generator { yield a", "1 at '': missing semicolon after yield statement"},
            {"coroutine { await a", "1 at '': missing semicolon after await statement"},
        });
}

// The innermost function decides what is allowed: a `yield` in a plain `fn` is refused even if a
// generator surrounds it. `yield` and `await` are checked in two places, as a statement and as an
// expression, and the wording tells which check refused them. `*` marks a public name, which is
// accepted only at the top level.
TEST(Parser, KeywordsNeedTheirContext) {
    expectCases(
        brief,
        {
            {"while (a) {} break;", "1 at 'break': 'break' cannot be used outside loops"},
            {"foreach (a: b) {} break;", "1 at 'break': 'break' cannot be used outside loops"},
            {"for (;;) {} continue;", "1 at 'continue': 'continue' cannot be used outside loops"},
            {"fn f {} return;", "1 at 'return': 'return' cannot be used outside functions"},
            {"fn {}; defer a;", "1 at 'defer': 'defer' cannot be used outside functions"},
            {"yield;", "1 at 'yield': 'yield' cannot be outside functions"},
            {"(yield);", "1 at 'yield': 'yield' cannot be used outside functions"},
            {"generator g { fn { yield;",
             "1 at 'yield': 'yield' can only be used inside generators"},
            {"fn { (yield);", "1 at 'yield': 'yield' cannot be used outside generators"},
            {"await a;", "1 at 'await': 'await' cannot be used outside functions"},
            {"generator { (await a);", "1 at 'await': 'await' can only be used inside coroutines"},
            {"fn { var a* = 1;", "1 at '*': cannot bind public names inside functions"},
            {"fn f { fn g* {", "1 at '*': cannot bind public names inside functions"},
            {"{ fn g* {", "1 at '*': cannot bind public names inside local scopes"},
            {"for (var i* = 0;", "1 at '*': cannot bind public names inside local scopes"},
        });
    // A `break` in a function declared within a loop parses, and once a `for` has ended the scope
    // is the top level again, so `b*` may be public.
    EXPECT_NO_THROW(parsed("while (a) { fn f() { break; } } for (;;) {} var b*;"));
}

// `var` may go without a value, while `let` and `const` may not. A constant needs a bare literal,
// so even `(1)` is refused, since it is a grouping. A type is a single name: after `b` in `b.c`
// the parser already expects the end of the declaration.
TEST(Parser, Variables) {
    expectCases(
        brief,
        {
            {"var a;", "Var(name=a, value=nil, const=false, private=true, type=nil)"},
            {"let a*: int = b;", "Var(name=a, value=b, const=false, private=false, type=int)"},
            {"const a = inf;", "Var(name=a, value=inf, const=true, private=true, type=nil)"},
            {"let 1", "1 at 'let': expecting identifier after 'let'"},
            {"var a: nil;", "1 at ':': expecting type name after ':'"},
            {"var a: b.c;", "1 at 'b': expecting semicolon after declaration"},
            {"let a;", "1 at 'a': let declaration requires an initializer"},
            {"const a;", "1 at 'a': const declaration requires an initializer"},
            {"const a = (1);", "1 at ')': constant initializer is not a constant"},
        });
}

// Names without a type wait for the next one given, so in `b, c: ref u` both become `ref u`; if
// none follows, the first name waiting is reported. A trailing comma is allowed here, though not
// in a call. `{;` declares a function without a body, printed as `body=nil`, while `{}` has an
// empty block. That is why the `}` in `fn f {;}` is unmatched. An anonymous function is an
// expression and needs a semicolon after it.
TEST(Parser, Functions) {
    expectCases(
        brief,
        {
            {"generator g*: t { yield; yield 1; (yield); (yield 2); }",
             "FunDecl(name=g, body=Block([YieldStmt(nil), YieldStmt(1), Do(Grouping(Yield(nil))), "
             "Do(Grouping(Yield(2)))]), type=t, arguments=[], defaults=[], async=false, "
             "generator=true, "
             "private=false)"},
            {"coroutine { await await a; defer b; return; };",
             "Do(Lambda(body=Block([AwaitStmt(Await(a)), Defer(b), Return(nil)]), type=nil, "
             "arguments=[], defaults=[], generator=false, async=true))"},
            {"fn f(a: var t, b, c: ref u = 1, d: ptr v = 2,) {;",
             "FunDecl(name=f, body=nil, type=nil, arguments=["
             "(name: a, valueType: t, mutable: true, isRef: false, isPtr: false), "
             "(name: b, valueType: u, mutable: false, isRef: true, isPtr: false), "
             "(name: c, valueType: u, mutable: false, isRef: true, isPtr: false), "
             "(name: d, valueType: v, mutable: false, isRef: false, isPtr: true)], "
             "defaults=[1, 2], async=false, generator=false, private=true)"},
            {"fn (): generator (a: t): u {};",
             "Do(Lambda(body=Block([]), type=Lambda(body=nil, type=u, arguments=[(name: a, "
             "valueType: t, "
             "mutable: false, isRef: false, isPtr: false)], defaults=[], generator=true, "
             "async=false), "
             "arguments=[], defaults=[], generator=false, async=false))"},
            {"fn: t {} a;", "1 at '}': missing semicolon after expression"},
            {"fn f {;} a;", "1 at ';': unmatched '}'"},
            {"fn f;", "1 at 'f': expecting token of kind LeftParen, found Semicolon instead"},
            {"fn f();", "1 at ')': expecting token of kind LeftBrace, found Semicolon instead"},
            {"fn f(1", "1 at '(': expecting parameter name"},
            {"fn f(a: t, a: u)", "1 at 'u': duplicate parameter name in function declaration"},
            {"fn f(a: t = 1, b: u)", "1 at 'u': positional argument cannot follow default argument "
                                     "in function declaration"},
            {"fn f(a: t, b, c) {",
             "1 at ')': missing type declaration for 'b' in function declaration"},
            {"fn f(" + numbered(": t", 256),
             "1 at ',': cannot have more than 255 arguments in function declaration"},
            {"operator o: t {} a;", "1 at '}': cannot declare operator without arguments"},
            {"operator o(a: t) {} a;", "1 at '}': operators must have a return type"},
            {"operator +(a",
             "1 at 'operator': expecting token of kind LeftParen, found Symbol instead"},
            {"a; operator (b", "1 at ';': invalid syntax"},
            {"operator", "1 at '': expecting token of kind LeftParen, found EndOfFile instead"},
        });
}

TEST(Parser, TakesTokensThatZelksVocabularyNeverMakes) {
    // Extra keywords make the lexer produce token kinds that the parser handles but plain source
    // does not yield. With `from` as a keyword, `from a;` is an import.
    Lexer lexer = zelkLexer();
    lexer.symbols.addKeyword("from", TokenType::From);
    const auto tree = newParser().parse(lexer.lex("from a;", "test"), "test");
    EXPECT_EQ(toString(tree->declarations.at(0), tree->tokens()), "Import(Identifier('a'))");

    // Two spellings now share one kind, so the message has to quote the lexeme that was read and
    // not a fixed `}`.
    lexer.symbols.addKeyword("end", TokenType::RightBrace);
    const auto unmatched =
        thrownBy<ParseError>([&] { newParser().parse(lexer.lex("end", "test"), "test"); });
    // `value()` throws if nothing was caught, so a parse that succeeds fails the test here.
    EXPECT_EQ(unmatched.value().message(), "unmatched 'end'");

    // A list with no tokens at all, not even an end token, is accepted as an empty program. With
    // one token and no end it is refused during the search for operators, before any statement is
    // parsed.
    const auto tokens = std::make_shared<TokenList>();
    EXPECT_TRUE(newParser().parse(tokens, "test")->declarations.empty());
    tokens->setSource("a");
    // The token refers to its text by position, so the source has to be set for the lexeme to be
    // `a`.
    tokens->append(TokenType::Identifier, {0, 1});
    EXPECT_EQ(
        thrownBy<ParseError>([&] { newParser().parse(tokens, "test"); }).value().message(),
        "invalid state: found malformed tokenizer input while looking for operators (missing EOF)");
}

TEST(Parser, EachInputStandsAloneAndOutlivesTheNext) {
    Lexer lexer = zelkLexer();
    Parser parser = newParser();
    const auto parse = [&](const char* source) {
        return parser.parse(lexer.lex(source, "f"), "f");
    };

    // This input leaves an operator behind, and the next one breaks off inside a loop, a function
    // and a block. Those are the things that could leak into later inputs.
    const auto tree = parse("not a; operator not(a: t): t {;");
    const auto first = thrownBy<ParseError>([&] { parse("while (a) { fn f { some_long_name b"); });
    // A failed parse leaves its state in place, so the cleaning up has to happen when the next
    // input starts.
    EXPECT_NE(parser.getCurrentFunction(), nullptr);
    // Each of these would be accepted if something had leaked: the operator `not`, the open loop
    // or the open function.
    for (const char* source : {"not a;", "break;", "return;"}) {
        EXPECT_THROW(parse(source), ParseError) << source;
    }
    // This would be refused if the parser still thought itself inside a block or function.
    EXPECT_NO_THROW(parse("var a*;"));

    // The tree still prints after the same lexer and parser have taken other inputs, so what it
    // refers to must live as long as it does.
    EXPECT_EQ(toString(tree->declarations.at(0), tree->tokens()),
              "ExpressionStatement(Unary(Operator('not'), Identifier('a')))");
    // The same holds for an error: its token must stay readable after later inputs.
    EXPECT_EQ(first.value().token.lexeme, "some_long_name");
    EXPECT_EQ(first.value().file, "f");
}

} // namespace
} // namespace zelk::test
