/*
 * Builds programs that nest one construct a chosen number of times and checks where the parser
 * stops accepting them. A binary search finds the deepest accepted program, whose tree is then
 * printed, compiled and run, so that those stages meet the same depth. Chains of operators are
 * tested apart, because their links count together only along one path through the tree.
 */
#include "support/cases.hpp"
#include "support/stages.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <ranges>

namespace zelk::test {
namespace {

/// A program is `before`, `open` many times, `core`, `close` as many times, and `after`.
struct Construct {
    std::string name, before, open, core, close, after;

    std::string nestedTo(std::size_t levels) const {
        // Declares the operators and the `a` that the rows use. With two levels, the row
        // `parentheses` ends in `((a));`.
        return concat(
            "operator `+`(a: int): int {; operator `:=`(a: int): int {; fn `+`(): int {; ",
            "var a = 1; ", before, repeat(open, levels), core, repeat(close, levels), after);
    }
};

// GoogleTest takes the suffix of each test's name from this output, so names must be unique and
// hold only letters, digits or underscores.
void PrintTo(const Construct& construct, std::ostream* out) {
    *out << construct.name;
}

const Construct constructs[] = {
    {"parentheses", "", "(", "a", ")", ";"},
    {"blocks", "", "{", "", "}", ""},
    {"functions", "fn f {; ", "fn f(p: f) {", "a;", "}", ""},
    {"anonymousFunctions", "", "fn { return ", "a", "; }", ";"},
    {"anonymousStatements", "", "fn {", "", "};", ""},
    {"parameters", "", "fn (p: t = ", "a", ") {}", ";"},
    {"returnTypes", "", "fn (): fn (p: ", "a", ") {}", ";"},
    {"ifs", "", "if (true) {", "", "}", ""},
    {"elseIfs", "", "if (false) a; else ", "a;", "", ""},
    {"whiles", "", "while (false) {", "break;", "}", ""},
    {"fors", "", "for (var i = 0; false; i) ", "continue;", "", ""},
    {"tries", "", "try {", "", "} finally {}", ""},
    {"prefixOperators", "a + ", "+", "a", "", ";"},
    {"binaryOperators", "", "", "a", " + a", ";"},
    {"rightOperands", "", "a + (", "a", ")", ";"},
    {"assignments", "", "a `:=` ", "a", "", ";"},
    {"calls", "", "", "a", "()", ";"},
    {"arguments", "", "a(", "a", ")", ";"},
    {"keywordArguments", "", "a(k `:=` ", "a", ")", ";"},
    {"callbacks", "", "a(fn {", "", "});", ""},
    {"attributes", "", "", "a", ".b", ";"},
    {"subscripts", "", "", "a", "[0]", ";"},
    {"indices", "", "a[", "a", "]", ";"},
    {"awaits", "coroutine c {", "await ", "a", "", ";}"},
};

bool isTooDeep(const std::string& source) {
    const auto error = thrownBy<ParseError>([&] { parsed(source); });
    // Any other parse error fails the test, so a mistyped row cannot pass for one that is too
    // deep.
    if (error) {
        EXPECT_EQ(error->message(), "nesting is too deep");
    }
    return error.has_value();
}

class Nested : public testing::TestWithParam<Construct> {};

TEST_P(Nested, TheDeepestTreeAcceptedIsSafeInEveryStage) {
    const auto levels = std::views::iota(0, Parser::maxNesting + 2);
    // The search relies on a single turning point: accepted below it, refused from there on. If
    // 1001 is the first count refused, `deepest` is 1000.
    const int deepest = -1 + *std::ranges::partition_point(levels, [](int count) {
        return !isTooDeep(GetParam().nestedTo(static_cast<std::size_t>(count)));
    });
    ASSERT_GE(deepest, 1000);

    const auto tree = parsed(GetParam().nestedTo(static_cast<std::size_t>(deepest)));
    EXPECT_GT(toString(tree->declarations.back(), tree->tokens()).size(), 1000U);
    // Some rows nest well but do not compile; these two messages are the ones allowed.
    if (const auto error =
            thrownBy<CompileError>([&] { finalValues(newCompiler(true).compile(tree, "test")); })) {
        EXPECT_THAT(error->message(), testing::ContainsRegex("has no type|kind binaryExpr"));
    }
}

TEST_P(Nested, AMillionLevelsAreRefused) {
    EXPECT_TRUE(isTooDeep(GetParam().nestedTo(1'000'000)));
}

INSTANTIATE_TEST_SUITE_P(Nesting, Nested, testing::ValuesIn(constructs),
                         testing::PrintToStringParamName());

TEST(Nesting, ChainsInsideChainsAddUp) {
    const Construct chains{"", "", "(", "a", repeat(" + a", 100) + ")", ";"};
    // Ten levels of 100 additions put about 1,000 links on one path, a hundred levels about
    // 10,000.
    EXPECT_FALSE(isTooDeep(chains.nestedTo(10)));
    EXPECT_TRUE(isTooDeep(chains.nestedTo(100)));
}

TEST(Nesting, ChainsSideBySideDoNot) {
    // Each right operand has six links of its own. Added up, 2000 terms would come to 14,000, but
    // the longest path is little over 2,000.
    const Construct sideBySide{"", "", "", "a", " + a.b.c.d().e[0]", ";"};
    EXPECT_FALSE(isTooDeep(repeat(sideBySide.nestedTo(2000), 3)));
}

} // namespace
} // namespace zelk::test
