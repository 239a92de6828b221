#include "support/evaluator.hpp"
#include "support/generator.hpp"
#include "support/stages.hpp"

#include <gtest/gtest.h>

namespace zelk::test {
namespace {

constexpr std::uint32_t batchSize = 100;

class Generated : public testing::TestWithParam<std::uint32_t> {};

// The whole stack is compared, and so its height too: a missing pop leaves every value right.
TEST_P(Generated, TheMachineAgreesWithTheEvaluator) {
    int withLongJumps = 0;
    for (std::uint32_t seed = GetParam(); seed < GetParam() + batchSize; ++seed) {
        const auto tree = parsed(generateProgram(seed) + declareAssignment);
        const std::string expected = evaluate(*tree);
        for (const bool optimize : {true, false}) {
            const Chunk chunk = newCompiler(optimize).compile(tree, "test");
            ASSERT_EQ(finalValues(chunk), expected) << "seed " << seed << ", optimize " << optimize;
            withLongJumps += listing(chunk).find("LongJump") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GT(withLongJumps, 0) << "the padding no longer does its job";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Generated, testing::Range(0U, 8 * batchSize, batchSize));

} // namespace
} // namespace zelk::test
