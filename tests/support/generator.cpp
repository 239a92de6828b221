/*
 * Writes random source text by recursive descent, with one method for each form of the grammar,
 * all appending to text_. A depth that falls with nesting bounds the recursion, and two flags
 * record whether the text is inside a loop or a function. Loops carry their own counters, so each
 * one ends whatever its random body does.
 */
#include "support/generator.hpp"

#include "support/cases.hpp"
#include "util/text.hpp"

#include <random>
#include <utility>

namespace zelk::test {
namespace {

// The names a to d always hold numbers and p and q always hold truth values. All are declared at
// the top, so any of them can be used anywhere, and each later declaration shadows one.
class Generator {
public:
    // Seed 16 may place two paddings and seed 17 none.
    explicit Generator(std::uint32_t seed) : random_(seed), paddingLeft_(seed % 8 == 0 ? 2 : 0) {}

    std::string program() && {
        text_ = "var a = 0; var b = 0; var c = 0; var d = 0; var p = true; var q = false;\n";
        for (int i = 0; i < 10; ++i) {
            declaration(5);
        }
        return std::move(text_);
    }

private:
    // The standard fixes the output of mt19937 but not that of its distributions, so a plain
    // remainder gives the same program with each library. Keep to one draw per call expression, as
    // argument order is unspecified.
    std::size_t below(std::size_t count) { return random_() % count; }
    // The counter is shared by names and number literals, so no literal it makes repeats and a
    // misplaced value can be told apart.
    std::string fresh(std::string_view stem) { return concat(stem, std::to_string(++counter_)); }
    std::string number() { return std::string(1, "abcd"[below(4)]); }
    std::string truth() { return std::string(1, "pq"[below(2)]); }
    std::string numberValue() { return below(2) == 0 ? number() : fresh(""); }
    // A variable, true and false come up equally often, a third each.
    std::string truthValue() { return below(3) == 0 ? truth() : below(2) == 0 ? "true" : "false"; }

    void binding(std::string_view before, std::string_view between) {
        // One draw decides the kind of both sides, which keeps numbers in a to d and truth values
        // in p and q.
        const bool isNumber = below(3) != 0;
        text_ += concat(before, isNumber ? number() : truth(), between);
        text_ += concat(isNumber ? numberValue() : truthValue(), ";\n");
    }

    void declaration(int depth) {
        // At depth 0 the draw stops at 6, which rules out loops, functions and padding. The draw
        // in statement likewise stops at 4 there, before blocks and branches.
        switch (below(depth > 0 ? 10 : 7)) {
        case 0:
        case 1: return binding("var ", " = ");
        case 7: return loop(depth);
        case 8: return below(2) == 0 ? function(depth) : padding();
        default: return statement(depth);
        }
    }

    void statement(int depth) {
        switch (below(depth > 0 ? 10 : 5)) {
        case 0:
            if (inLoop_) {
                text_ += below(2) == 0 ? "break;\n" : "continue;\n";
                return;
            }
            [[fallthrough]];
        case 1: text_ += concat(inFunction_ ? "defer " : "assert ", number(), ";\n"); return;
        case 2:
        case 3:
        case 4: return binding("", " `:=` ");
        case 5:
        case 6: return block("", depth);
        default: return branch(depth);
        }
    }

    void block(const std::string& opening, int depth) {
        // The opening comes before any random statement, so a continue cannot skip a loop's
        // advance.
        text_ += concat("{ ", opening, "\n");
        for (std::size_t count = below(7); count > 0; --count) {
            declaration(depth - 1);
        }
        text_ += "}\n";
    }

    void branch(int depth) {
        text_ += concat("if (", truthValue(), ") ");
        statement(depth - 1);
        if (below(2) == 0) {
            text_ += "else ";
            statement(depth - 1);
        }
    }

    /// Two flags that nothing else touches end the loop after its second round.
    void loop(int depth) {
        const std::string go = fresh("go");
        const std::string again = fresh("again");
        // Both flags start true. The first round sets go to true and again to false, and the
        // second sets go to false. In the opposite order the loop would end after one round.
        const std::string advance = concat(go, " `:=` ", again, "; ", again, " `:=` false;");
        // Restoring the earlier value lets statements after an inner loop still break out of the
        // outer one.
        const bool enclosing = std::exchange(inLoop_, true);
        text_ += concat("var ", go, " = true; var ", again, " = true;\n");
        switch (below(3)) {
        case 0:
            text_ += concat("while (", go, ") ");
            block(advance, depth);
            break;
        case 1:
            text_ += "for (;;) ";
            block(concat("if (", go, ") {} else break; ", advance), depth);
            break;
        default:
            text_ += concat("for (var more = true; more; more `:=` ", go, ") ");
            block(advance, depth);
        }
        inLoop_ = enclosing;
    }

    void function(int depth) {
        const bool enclosing = std::exchange(inFunction_, true);
        // The parameters reuse a and p with their usual kinds, so the body can use any name as
        // before. No call is ever written.
        text_ += concat("fn ", fresh("f"), "(a: int, p: bool): int ");
        block("if (p) return a;", depth);
        inFunction_ = enclosing;
    }

    /// Just under 65535 bytes of code, so that the code around it decides the forms of the jumps.
    void padding() {
        if (paddingLeft_ > 0 && inLoop_) {
            --paddingLeft_;
            // At five bytes of code for each statement, 13107 make 65535 bytes, and the draw takes
            // off up to 39 statements, down to 65340.
            text_ += repeat("0;", 13107 - below(40)) + "\n";
        }
    }

    std::mt19937 random_;
    int paddingLeft_;
    int counter_ = 0;
    bool inLoop_ = false;
    bool inFunction_ = false;
    std::string text_;
};

} // namespace

std::string generateProgram(std::uint32_t seed) {
    return Generator(seed).program();
}

} // namespace zelk::test
