#include "support/process.hpp"
#include "support/sources.hpp"

#include <gtest/gtest.h>

// Sources that could cost far more than their size, each against a harmless twin. The cost is a
// count of instructions, which does not depend on how fast or how busy the machine is.

namespace zelk::test {
namespace {

class Costs : public testing::Test {
protected:
    void SetUp() override {
        if (isSanitized) {
            GTEST_SKIP() << "Valgrind cannot run a program under the sanitizers";
        }
        if (run(directory_, "command -v valgrind").status != 0) {
            GTEST_SKIP() << "needs Valgrind";
        }
    }

    long long instructions(const std::string& source) const {
        const Outcome outcome =
            run(directory_,
                "valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=counts "
                "zelk /dev/stdin && sed -n 's/^summary: //p' counts",
                source);
        EXPECT_EQ(outcome.status, 0) << outcome.err.substr(0, 2000);
        return std::stoll(outcome.out);
    }

private:
    ScratchDirectory directory_;
};

TEST_F(Costs, ATypeThatParametersShareIsInferredOnce) {
    const auto sharedBy = [](int count) {
        return "operator `+`(a: int): int {; var a1 = 1; fn f(" + numbered("", count) + ": " +
               repeat("a1 + ", 4000) + "a1) {;";
    };
    EXPECT_LT(instructions(sharedBy(255)), 3 * instructions(sharedBy(1)));
}

TEST_F(Costs, RoundsOfWideningPassOverTheJumpsThatAreDecided) {
    const std::string rest = repeat("if (false)" + repeat("for (;;)", 1000) + "{}", 100) + "}";
    EXPECT_LT(instructions("{" + cascade(300, 0) + rest),
              3 * instructions("{" + cascade(300, 20) + rest));
}

} // namespace
} // namespace zelk::test
