/*
 * Checks the compiler from source text to bytecode, or to the message of a `CompileError`. Most
 * tests hand `expectCases` a table of sources with their expected texts, and a function that turns
 * one into the other: `code` and `codeWith` give a listing, `verdict` gives "ok" or a message.
 * `exactly` returns the chunk itself, for tests of its bytes and line table. Listings write jump
 * targets as letters, so an expected text survives a change in instruction sizes. The last test
 * alone keeps one compiler over several calls, to see what a failed call leaves behind.
 */
#include "support/cases.hpp"
#include "support/sources.hpp"
#include "support/stages.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

namespace zelk::test {
namespace {

using testing::ElementsAre;

/// The listing without its final Return, or the message of the error.
std::string codeWith(bool optimize, const std::string& source) {
    try {
        const std::string text = listing(compiled(source, optimize));
        // A failed EXPECT is only recorded, so the cut below still runs on a text with another
        // ending.
        EXPECT_THAT(text, testing::EndsWith("Return"));
        // Position `size() - 7` is the character just before `Return`. In "LoadNil; Pop; Return",
        // 20 characters long, that is 13; the search steps back over the space and semicolon to
        // the "p" at 11, and the first 12 characters remain. A label in front of the Return is
        // kept, which is why some expected texts end in "A:".
        return text.substr(0, text.find_last_not_of("; ", text.size() - 7) + 1);
    } catch (const CompileError& error) {
        return error.message();
    }
}

std::string code(const std::string& source) {
    return codeWith(true, source);
}

/// "ok", or the message of the error.
std::string verdict(const std::string& source) {
    const auto error = thrownBy<CompileError>([&] { compiled(source); });
    return error ? error->message() : "ok";
}

// Makes a new compiler for each source, so no numbering or name carries over from one case to the
// next.
Chunk exactly(const std::string& source) {
    return newCompiler(true).compile(parsed(source), "test");
}

TEST(Compiler, Encoding) {
    // Pinned as bytes, because the listings in the other tests show neither the width of an
    // operand nor how a jump's distance is stored.
    expectCases(
        [](const std::string& source) { return toHex(exactly(source).code); },
        {
            {"", ""},
            {"var x = 1; var y = x;", "00 00 00 00 15 00 00 00 14 00 00 00 15 01 00 00 27"},
            {"{ var a = 1; var b = 1; }",
             "00 00 00 00 15 00 00 00 00 08 00 00 15 01 00 00 12 02 00 27"},
            {"{ var x = 1; { x; } }", "00 00 00 00 17 00 00 00 16 00 00 00 10 10 27"},
            {"while (true) { break; }", "0C 1D 09 00 19 06 00 1A 07 00 27"},
            {"while (true) { continue; }", "0C 1D 09 00 18 00 00 1A 07 00 27"},
            {"fn f() { return; }", "19 04 00 27 27"},
            {"{ fn f() { return; } }", "19 04 00 27 0B 10 27"},
            {"fn f(a: int64): int64 { return a; }", "19 0D 00 14 01 00 00 14 01 00 00 28 10 27"},
        });
    // 258 is 0x102, so its low byte 02 comes first. The constant `1'u8` fills eight bytes too,
    // whatever its type says.
    EXPECT_EQ(toHex(exactly("258; 1'u8;").consts),
              "02 01 00 00 00 00 00 00 01 00 00 00 00 00 00 00");
}

TEST(Compiler, CodeRecordsTheLineOfItsTopLevelDeclaration) {
    EXPECT_THAT(exactly("var x = 1;\nvar y =\nx;").lines, ElementsAre(1, 8, 2, 9));
    // The count is 13 although `Encoding` shows 11 bytes for this loop; it matches the unoptimized
    // form, which has two more Pops.
    EXPECT_THAT(exactly("while (true) {\nbreak;\n}").lines, ElementsAre(1, 13));
    EXPECT_THAT(exactly("import a;\nfn f { defer 1; }\nimport b;").lines, ElementsAre(2, 10, 3, 1));
}

TEST(Compiler, Literals) {
    // The range check applies to decimal literals: `128'i8` is refused, while `0x1FF'u8` passes as
    // 511. A hexadecimal literal wider than 64 bits keeps its low 64, here all ones, hence -1. A
    // decimal must fit a signed 64-bit integer even when marked `u64`, so 9223372036854775808
    // fails under each suffix tried.
    expectCases(
        code,
        {
            {"true; false; nil; nan; inf;",
             "LoadTrue; Pop; LoadFalse; Pop; LoadNil; Pop; LoadNan; Pop; LoadInf; Pop"},
            {"9223372036854775807; 007;", "LoadInt64 9223372036854775807; Pop; LoadInt64 7; Pop"},
            {"255'u8; 2147483647'i32;", "LoadInt64 255; Pop; LoadInt64 2147483647; Pop"},
            {"0x1FF'u8; 0o17; 0b101'bool;",
             "LoadInt64 511; Pop; LoadInt64 15; Pop; LoadInt64 5; Pop"},
            {"0x1FFFFFFFFFFFFFFFF; 0x;", "LoadInt64 -1; Pop; LoadInt64 0; Pop"},
            {"7x1F; 9o1; 1b10101010;", "LoadInt64 7; Pop; LoadInt64 0; Pop; LoadInt64 1; Pop"},
            {"32767'i16; 65535'u16; 4294967295'u32;",
             "LoadInt64 32767; Pop; LoadInt64 65535; Pop; LoadInt64 4294967295; Pop"},
            {"128'i8;", "integer value out of range"},
            {"32768'i16;", "integer value out of range"},
            {"65536'u16;", "integer value out of range"},
            {"4294967296'u32;", "integer value out of range"},
            {"9223372036854775808;", "integer value out of range"},
            {"9223372036854775808'u64;", "integer value out of range"},
            {"9223372036854775808'bool;", "integer value out of range"},
            {"1'byte;", "constants of type 'byte' are not supported (yet)"},
            {"1e;", "constants of type 'float64' are not supported (yet)"},
            {"1.5'u8;", "constants of type 'uint8' are not supported (yet)"},
            {"0x1'uint;", "invalid type specifier 'uint' for int"},
            {"1.5';", "invalid type specifier '' for float"},
        });
}

TEST(Compiler, Statements) {
    // A jump out of a block must first drop the names declared inside the loop. In the third case
    // `break` drops `b` and `c` with PopN 2 and leaves `a`, which is outside; the Pops behind each
    // jump belong to the ordinary ends of the blocks. `continue` jumps ahead to the step of a
    // `for` if there is one, and otherwise straight back to the condition, and a missing condition
    // loads true. In the last case only `nil;` emits code.
    expectCases(
        code,
        {
            {"if (true) 1;", "LoadTrue; JumpIfFalsePop A; LoadInt64 1; Pop; A:"},
            {"if (true) { var x; } else { var y; }",
             "LoadTrue; JumpIfFalsePop A; LoadNil; StoreVar 0; Pop; JumpForwards B; "
             "A: LoadNil; StoreVar 0; Pop; B:"},
            {"var a; while (true) { var b; { var c; break; } continue; }",
             "LoadNil; StoreVar 0; A: LoadTrue; JumpIfFalsePop B; LoadNil; StoreVar 1; LoadNil; "
             "StoreVar 2; PopN 2; JumpForwards B; Pop; Pop; Jump A; Pop; JumpBackwards A; B:"},
            {"for (;; 1) continue;", "A: LoadTrue; JumpIfFalsePop C; JumpForwards B; B: LoadInt64 "
                                     "1; Pop; JumpBackwards A; C:"},
            {"for (;;) { continue; 1; }",
             "A: LoadTrue; JumpIfFalsePop B; Jump A; LoadInt64 1; Pop; JumpBackwards A; B:"},
            {"raise; raise 1; assert false;",
             "LoadNil; Raise; LoadInt64 1; Raise; LoadFalse; Assert"},
            {"import a; foreach (a: b) c; try d; finally e; nil;", "LoadNil; Pop"},
        });
}

TEST(Compiler, WithoutOptimizationsBothPathsPopTheCondition) {
    // JumpIfFalse leaves the condition on the stack, so each branch needs a Pop. `break` runs
    // after the Pop of the loop's body and must therefore land on C, beyond the one at B.
    // Neighbouring Pops also stay separate here instead of becoming a PopN.
    expectCases(
        [](const std::string& source) { return codeWith(false, source); },
        {
            {"if (true) { var a; var b; }",
             "LoadTrue; JumpIfFalse A; Pop; LoadNil; StoreVar 0; LoadNil; "
             "StoreVar 1; Pop; Pop; JumpForwards B; A: Pop; B:"},
            {"while (true) break;",
             "A: LoadTrue; JumpIfFalse B; Pop; JumpForwards C; JumpBackwards A; B: Pop; C:"},
        });
}

TEST(Compiler, OnePopNDropsAtMost65535Names) {
    // The last of 65535 names has slot 65534, since slots count from 0. The limit is the largest
    // number that two bytes hold, so of 65537 names two are left over, and each gets a Pop.
    EXPECT_THAT(code("{" + repeat("var a;", 65535) + "}"), testing::EndsWith("65534; PopN 65535"));
    EXPECT_THAT(code("{" + repeat("var a;", 65537) + "}"),
                testing::EndsWith("PopN 65535; Pop; Pop"));
}

TEST(Compiler, Captures) {
    // A local that is used in a deeper block than its own lives on the heap, and then every use of
    // it does, even one before the inner block. A top-level name or a function stays a plain
    // variable, as `a` and `f` show in the first case, and an inner `x` that hides the outer one
    // captures nothing. Heap slots are numbered in the order in which captures are found: in `a :=
    // b` the value is resolved first, so `b` gets 0 and `a` gets 1, against the order of
    // declaration.
    expectCases(
        code,
        {
            {"var a; { fn f {; { a; f; } }", "LoadNil; StoreVar 0; JumpForwards A; Return; A: "
                                             "LoadNil; LoadVar 0; Pop; LoadVar 1; Pop; Pop"},
            {"{ var x; { var x; x; } }",
             "LoadNil; StoreVar 0; LoadNil; StoreVar 1; LoadVar 1; Pop; Pop; Pop"},
            {"{ var a; a `:=` a; { a; } { a; } a; }", "LoadNil; StoreHeap 0; LoadHeap 0; StoreHeap "
                                                      "0; Pop; LoadHeap 0; Pop; LoadHeap 0; Pop; "
                                                      "LoadHeap 0; Pop; Pop"},
            {"{ var a; var b; { a `:=` b; } }",
             "LoadNil; StoreHeap 1; LoadNil; StoreHeap 0; LoadHeap 0; StoreHeap 1; Pop; PopN 2"},
            {"{ var a; a; } { var a; { a; } } { var a; { a; } }",
             "LoadNil; StoreVar 0; LoadVar 0; Pop; Pop; LoadNil; StoreHeap 0; LoadHeap 0; Pop; "
             "Pop; "
             "LoadNil; StoreHeap 1; LoadHeap 1; Pop; Pop"},
            {"fn f(a: int) { a; defer a; 1; { a; } }",
             "JumpForwards A; StoreHeap 0; LoadHeap 0; Pop; LoadInt64 1; Pop; LoadHeap 0; Pop; "
             "Pop; "
             "Return; A: LoadNil"},
        });
}

TEST(Compiler, Functions) {
    // The function itself has slot 0 here, so its parameters begin at 1, and the body opens with
    // one LoadVar for each. That is why the last case loads slot 1 twice: once for the parameter,
    // once for the returned value, where `f` means the parameter and not the function. A bare
    // `yield` yields nil.
    expectCases(code, {
                          {"fn f(a, b: int): int {;",
                           "JumpForwards A; LoadVar 1; LoadVar 2; PopN 2; Return; A: LoadNil"},
                          {"generator g { yield; coroutine c { await g; } }",
                           "JumpForwards B; LoadNil; Yield; JumpForwards A; LoadVar 0; Await; "
                           "Return; A: LoadNil; Pop; "
                           "Return; B: LoadNil"},
                          {"fn f(f: int): int { return f; }",
                           "JumpForwards A; LoadVar 1; LoadVar 1; ReturnValue; Pop; A: LoadNil"},
                      });
}

TEST(Compiler, VariablesAndAssignmentsAreChecked) {
    // The target of an assignment is checked before its value: in the case where neither `a` nor
    // `b` exists, the message names `a`. A declared name used as a type stands for the type of its
    // value, so after `const int = true` the annotation `int` means bool. Undeclared, `int` is a
    // type but no value, and `var a = int` fails.
    expectCases(
        verdict,
        {
            {"var a: i64 = 1; var b: u8 = 0x1FF'uint8; var c: unknown = a; a `:=` true;", "ok"},
            {"const int = true; var a: int = int;", "ok"},
            {"var a: int8 = 1;", "expected value of type 'int8', but 'a' is of type 'int64'"},
            {"var a: float;", "expected value of type 'float64', but 'a' is of type 'nil'"},
            {"var s = \"a\";", "cannot determine the type of 's'"},
            {"var a: unknown = b;", "cannot determine the type of 'a'"},
            {"var a: int = \"a\";", "expression has no type"},
            {"var a: int = b;", "reference to undeclared name 'b'"},
            {"var a; var b: int = a `:=` 1;", "cannot determine the type of 'b'"},
            {"var a = int;", "reference to undeclared name 'int'"},
            {"{ var a; } a;", "reference to undeclared name 'a'"},
            {"a `:=` b;", "assignment to undeclared name 'a'"},
            {"const a = 1; a `:=` b;", "cannot assign to 'a' (constant)"},
            {"let a = 1; a `:=` b;", "cannot reassign 'a'"},
            {"a.b `:=` c;", "cannot determine the type of 'b'"},
            {"a[0] `:=` c;", "assignment to a slice is not supported (yet)"},
        });
}

TEST(Compiler, OperatorsAreCheckedButNeverApplied) {
    const std::string noImplementation = "cannot find a suitable implementation for '-'";
    // A unary `-` needs a visible function of that name which takes no parameters and returns the
    // operand's type: `(): int` serves `-1`, and `(): bool` serves `-true`. A variable holding
    // such a function will do, but one declared in a closed block is out of reach. The operator
    // appended to each source has a parameter, so it cannot satisfy these lookups. The last
    // message shows that `1 - 2 - 3` groups from the left, as `1 - 2` is the node it reports.
    expectCases(
        [](const std::string& source) { return verdict(source + " operator `-`(a: int): int {;"); },
        {
            {"fn `-`(): int {; fn `-`(): bool { return true; } - -1; -true;", "ok"},
            {"fn g(): int {; var `-` = g; -1;", "ok"},
            {"fn `-`(a: int): int {; -1;", noImplementation},
            {"fn `-`(): bool {; -1;", noImplementation},
            {"{ fn `-`(): int {; } -1;", noImplementation},
            {"-a;", "expression has no type"},
            {"(1);", "expression has no type"},
            {"fn f {; f();", "expression has no type"},
            {"1 - true;", "expression has no type"},
            {"1 - int;", "reference to undeclared name 'int'"},
            {"1 - 2 - 3;",
             "invalid AST node of kind binaryExpr at binary(): Binary(Literal(1), Operator('-'), "
             "Literal(2)) (This is an internal error and most likely a bug!)"},
        });
}

TEST(Compiler, ReturnsAreChecked) {
    const std::string noReturn =
        "function has an explicit return type, but no explicit return statement was found";
    // A `return` counts for the innermost function only, so the one inside `g` does not satisfy
    // `f`. The body is compiled before the search for a missing return, hence the undeclared `a`
    // is what gets reported. An `unknown` return type still demands a return statement, though a
    // bare one is enough. A body that holds nothing but a comment is empty.
    expectCases(
        verdict,
        {
            {"fn f: int { fn g: bool { return true; } return 1; } fn h: unknown { return; }", "ok"},
            {"fn f { # note\n}", "Cannot declare function with empty body"},
            {"fn f: int { fn g { return; } }", noReturn},
            {"fn f: unknown { 1; }", noReturn},
            {"fn f: int { a; }", "reference to undeclared name 'a'"},
            {"fn f { return 1; }", "non-empty return statement is not allowed in functions without "
                                   "an explicit return type"},
            {"fn f: int { return; }",
             "expected return value of type 'int64', but expression has no type"},
            {"fn f: int { return nan; }",
             "expected return value of type 'int64', got 'nan' instead"},
        });
}

TEST(Compiler, AFunctionHasOneImplementation) {
    expectCases(verdict,
                {
                    {"fn f {; fn f { 1; } fn f {; var f = f; { fn g { 1; } } fn g { 1; }", "ok"},
                    {"fn f(a: int) { 1; } fn f(a: var int) { 1; } fn f(a: ref int) { 1; } fn f(a: "
                     "ptr int) { 1; } "
                     "fn f(a: i8) { 1; } fn f(a, b: int) { 1; } fn f(a: int): nil { return nil; }",
                     "ok"},
                    {"fn f(a: int) {;\nfn f(b: int) { 1; }\nvar f; {\ncoroutine f(c: i64) { 1; } }",
                     "multiple matching implementations of 'f' found:\n"
                     "- 'f' at line 2 of type function (b: int64): none\n"
                     "- 'f' at line 4 of type function (c: int64): none\n"},
                });
}

TEST(Compiler, FunctionTypes) {
    const auto mismatch = [](std::string_view type) {
        return concat("expected value of type 'bool', but 'v' is of type '", type, "'");
    };
    // "function (" has 10 bytes and ": int8): none" has 13, so 9,977 + 23 = 10,000. Spelled `u8`,
    // the type takes one byte more.
    const std::string name(9'977, 'a'); // Makes the text of `f` 10,000 bytes long.
    const std::string plus = " operator `+`(a: int): int {;";
    // Two functions called `f` match although their parameters are `a` and `b`, while `f` and `g`
    // differ even where their types print alike. Inside another type, a function is written out at
    // the first level and shortened to `function` at the second. It is also shortened when its
    // text exceeds 10,000 bytes, which the `i8` and `u8` cases straddle; standing alone, it is
    // printed in full.
    expectCases(
        verdict,
        {
            {"fn f(a: int) {; var g = f; fn f(b: int) {; var v: g = f;", "ok"},
            {"fn f {; fn g {; var v: f = g;",
             "expected value of type 'function (): none', but 'v' is of type 'function (): none'"},
            {"fn f(a: 1'u8, b: a): a {; var v: bool = f;",
             mismatch("function (a: uint8, b: uint8): none")},
            {"fn f(): f { return; } var v: bool = f;", mismatch("function (): none")},
            {"fn f(a: f) { 1; }", "cannot determine the type of 'a'"},
            {"fn f(a: b, b: int) { 1; }", "cannot determine the type of 'a'"},
            {"fn f {; fn g(a: f): int {; fn h(b: g): f {; var v: bool = h;",
             mismatch("function (b: function (a: function): int64): function (): none")},
            {"fn f(" + name + ": i8) {; fn g(b: f) {; var v: bool = g;",
             mismatch("function (b: function (" + name + ": int8): none): none")},
            {"fn f(" + name + ": u8) {; fn g(b, c: f): f {; var v: bool = g;",
             mismatch("function (b: function, c: function): function")},
            {"fn f(" + name + ": u8) {; var v: bool = f;",
             mismatch("function (" + name + ": uint8): none")},
            // Parameters that share a type expression, and hide a name in it.
            {"var a = true; fn f(a, b: a + bool, int, c: u8, d: int) {; var v: bool = f;" + plus,
             mismatch("function (a: bool, b: bool, int: uint8, c: uint8, d: uint8): none")},
            {"fn g(x: int) {; var h = g; fn g(y: int) {; fn f(g, h, c: h + g) {; var v: bool = f;" +
                 plus,
             mismatch("function (g: function (x: int64): none, h: function (x: int64): none, c: "
                      "function (x: int64): none): none")},
        });
    // Two equal chains, each far too long to walk by recursion.
    const std::string chain = "fn f {; " + repeat("fn f(a: f): f {; ", 30000);
    // Each `f` both takes and returns the one before it. A comparison that did not remember the
    // pairs it had seen would double its work at every one of the 30,000 links.
    EXPECT_EQ(verdict(chain + "var g = f; " + chain + "var v: g = f;"), "ok");
}

TEST(Compiler, AnErrorStandsAtItsTopLevelDeclarationAndOutlivesItsInput) {
    // Shared by the three calls below, two of which fail.
    Compiler compiler = newCompiler(true);
    // The error is kept after the parsed tree that caused it has gone, so whatever it refers to
    // has to outlive that input.
    const CompileError error =
        thrownBy<CompileError>([&] {
            compiler.compile(parsed("var a;\nfn f { for (;;) {\n{ var b; { b; c; } } } }\nvar d;"),
                             "one");
        }).value();
    // The throw came from inside `f`, and the compiler still has a current function afterwards.
    EXPECT_NE(compiler.getCurrentFunction(), nullptr);

    // The names of a failed call do not linger: "one" declared `a`, yet "two" cannot use it.
    EXPECT_THROW(compiler.compile(parsed("a;"), "two"), CompileError);
    // Heap numbering does carry over. The `b` captured in "one" took slot 0, so this one gets slot
    // 1.
    EXPECT_EQ(listing(compiler.compile(parsed("{ var b; { b; } }"), "three")),
              "LoadNil; StoreHeap 1; LoadHeap 1; Pop; Pop; Return");

    EXPECT_EQ(error.node->kind, NodeKind::funDecl);
    EXPECT_EQ(error.token.lexeme, "fn");
    EXPECT_EQ(error.token.line, 2);
    EXPECT_EQ(error.file + error.module, "oneone");
}

} // namespace
} // namespace zelk::test
