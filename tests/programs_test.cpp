#include "support/cases.hpp"
#include "support/stages.hpp"

// Whole programs, compiled and run. What is compared is all of the stack at the end, so one pop too
// many or too few shows even where every variable has its right value.

namespace zelk::test {
namespace {

/// Runs each program with and without optimizations, and again with each "~" replaced by so much
/// code that every jump across it needs its long form.
void expectResults(std::initializer_list<Case> cases) {
    for (const std::string& padding : {std::string(), repeat("0;", 13200)}) {
        for (const bool optimize : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "optimize " << optimize << ", padding " << padding.size());
            const auto result = [&](const std::string& program) {
                std::string source;
                for (const char c : program) {
                    source += c == '~' ? padding : std::string(1, c);
                }
                return finalValues(compiled(source, optimize));
            };
            expectCases(result, cases);
        }
    }
}

TEST(Programs, VariablesAndFunctionsKeepTheirPositions) {
    expectResults({
        {"var x = 1; x; x; const c = 2; let y = c; x `:=` x `:=` 3;", "3 2 2"},
        {"var a = 1; fn f(p: int) { ~ p; } var b = 2; fn g {; var c = b;", "1 nil 2 nil 2"},
        {"var r; { fn f() { return; } var v = 4; r `:=` v; }", "4"},
        {"var a = 1; raise; raise a; assert false;", "1"},
    });
}

TEST(Programs, ACapturedNameHasOneHome) {
    expectResults({
        {"var x = 0; var r; { var x = 1; { x `:=` 2; } r `:=` x; }", "0 2"},
        {"var n = 0; { var go = true; while (go) { ~ go `:=` false; n `:=` 1; } }", "1"},
        {"var r; var s; { var x = 1; if (true) x `:=` 2; r `:=` x; if (true) { ~ s `:=` x; } }",
         "2 2"},
        {"var r; { var x = 1; { x; } { var x = 2; { x; } } { r `:=` x; } }", "1"},
    });
}

TEST(Programs, Branches) {
    expectResults({
        {"var r = 0; if (false) { ~ r `:=` 1; } if (true) { var t; ~ }", "0"},
        {"var r; if (true) { ~ r `:=` 1; } else { ~ r `:=` 2; }", "1"},
        {"var r; if (false) { ~ } else if (false) { ~ } else { r `:=` 3; ~ }", "3"},
    });
}

TEST(Programs, LoopsWithBreakAndContinue) {
    expectResults({
        {"var r; while (true) { var a; { var b = 5; if (true) { r `:=` b; break; } } ~ } var z = "
         "6;",
         "5 6"},
        {"var r = 0; ~ var go = true; while (go) { var a; go `:=` false; ~ continue; r `:=` 1; }",
         "0 false"},
        {"var r = 0; for (var go = true; go; go `:=` false) { var a; continue; ~ r `:=` 1; }", "0"},
        {R"(var rounds = 0; var skipped = 0; var again = true;
            while (true) {
                var outer = 1;
                for (var go = true; go; go `:=` false) {
                    while (true) { var inner; ~ break; }
                    fn f { break; }
                    if (again) continue;
                    skipped `:=` outer;
                }
                if (again) { var t; again `:=` false; continue; }
                ~ rounds `:=` 2;
                break;
            })",
         "2 1 false"},
    });
}

TEST(Programs, AConditionMustBeABool) {
    EXPECT_THROW(finalValues(compiled("if (1) nil;")), RuntimeFault);
}

} // namespace
} // namespace zelk::test
