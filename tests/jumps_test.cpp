#include "support/cases.hpp"
#include "support/sources.hpp"
#include "support/stages.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

// Both sides of the limits on a jump's distance.

namespace zelk::test {
namespace {

/// The instruction at a position, in hexadecimal.
std::string instructionAt(const Chunk& chunk, std::size_t position) {
    const std::size_t size = 1 + operandWidth(OpCode{chunk.code.at(position)});
    return toHex(std::span(chunk.code).subspan(position, size));
}

TEST(Jumps, ForwardsAreShortUpTo65533) {
    const auto over = [](std::size_t size) {
        return compiled("if (true) {" + codeOfSize(size) + "}");
    };
    EXPECT_EQ(instructionAt(over(65530), 1), "1D FD FF");
    EXPECT_EQ(instructionAt(over(65531), 1), "22 FF FF 00");
    EXPECT_THAT(over(65530).lines, testing::ElementsAre(1, 65536));
    EXPECT_THAT(over(65531).lines, testing::ElementsAre(1, 65537));
}

TEST(Jumps, BackwardsAreShortUpTo65535) {
    // The condition and the long exit jump take five bytes.
    const auto over = [](std::size_t size) {
        return compiled("while (false) {" + codeOfSize(size) + "}");
    };
    EXPECT_EQ(instructionAt(over(65530), 65535), "1A FF FF");
    EXPECT_EQ(instructionAt(over(65531), 65536), "25 00 00 01");
    EXPECT_THAT(over(65530).lines, testing::ElementsAre(1, 65539));
    EXPECT_THAT(over(65531).lines, testing::ElementsAre(1, 65541));
}

TEST(Jumps, ContinueIsShortUpToPosition65535) {
    // The enclosing jump is long, which moves the loop after its start has been noted.
    const auto loopAt = [](std::size_t position) {
        return compiled("if (true) {" + codeOfSize(position - 5) + "while (false) continue; }");
    };
    EXPECT_EQ(instructionAt(loopAt(65535), 65539), "18 FF FF");
    EXPECT_EQ(instructionAt(loopAt(65536), 65540), "1F 00 00 01");
}

TEST(Jumps, WideningOneWidensThoseThatPassIt) {
    // Each break fits only as long as the later ones, and the backward jump, stay short.
    for (std::size_t size = 65500; size < 65535; ++size) {
        const Chunk chunk = compiled("var r = 1; while (true) {" + repeat("break;", 8) +
                                     codeOfSize(size) + "} r `:=` 2;");
        ASSERT_EQ(finalValues(chunk), "2") << size;
        for (std::size_t at = 0; at < 60; at += 1 + operandWidth(OpCode{chunk.code[at]})) {
            const auto operand = std::span(chunk.code).subspan(at + 1);
            if (OpCode{chunk.code[at]} == OpCode::JumpForwards) {
                EXPECT_LE(fromDouble(operand.first<2>()), 65533U) << size;
            } else if (OpCode{chunk.code[at]} == OpCode::LongJumpForwards) {
                EXPECT_GE(fromTriple(operand.first<3>()), 65535U) << size;
            }
        }
    }
}

TEST(Jumps, WideningGoesOnForAsManyRoundsAsItTakes) {
    const auto longContinues = [](const std::string& source) {
        const Chunk chunk = compiled(source);
        int count = 0;
        for (std::size_t at = 0; at < chunk.code.size();
             at += 1 + operandWidth(OpCode{chunk.code[at]})) {
            count += OpCode{chunk.code[at]} == OpCode::LongJump ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(longContinues(cascade(50, 0)), 50 * 12);
    EXPECT_EQ(longContinues(cascade(50, 20)), 0);
}

/// Like `codeOfSize`, for sizes of many megabytes and a compiler without optimizations, in which
/// each `break` of a short source pops many names one by one.
std::string hugeCodeOfSize(std::size_t size) {
    const std::string loop =
        "while (false) {" + repeat("var a;", 400) + repeat("break;", 400) + "}";
    const std::size_t loopSize = compiled(loop, false).code.size() - 1;
    const std::size_t loops = size / loopSize;
    return repeat(loop, loops) + codeOfSize(size - loops * loopSize);
}

std::string outcomeWithoutOptimizations(const std::string& source) {
    try {
        return finalValues(compiled(source + " var end = 1;", false));
    } catch (const CompileError& error) {
        return error.message();
    }
}

TEST(Jumps, ForwardsReach16777215) {
    // Besides the body, the jump passes itself and a Return.
    expectCases(outcomeWithoutOptimizations,
                {
                    {"fn f {" + hugeCodeOfSize(16777215 - 5) + "}", "nil 1"},
                    {"fn f {" + hugeCodeOfSize(16777216 - 5) + "}",
                     "cannot jump more than 16777216 bytecode instructions"},
                });

    // A function that is too long to skip is still the current one.
    Compiler compiler = newCompiler(false);
    EXPECT_THROW(compiler.compile(parsed("fn f {" + hugeCodeOfSize(17'000'000) + "}"), "test"),
                 CompileError);
    EXPECT_NE(compiler.getCurrentFunction(), nullptr);
}

TEST(Jumps, ContinueReachesPosition16777215) {
    const std::string loop = "for (; false;) continue;";
    expectCases(
        outcomeWithoutOptimizations,
        {
            {hugeCodeOfSize(16777215) + loop, "1"},
            {hugeCodeOfSize(16777216) + loop, "too much code to jump over in continue statement"},
        });
}

TEST(Jumps, ALoopIsRefusedAsSoonAsItIsTooLong) {
    // Compiled to its end, this would be ten gigabytes of pops and then another error.
    EXPECT_EQ(outcomeWithoutOptimizations("while (true) {" + repeat("var a;", 100'000) +
                                          repeat("break;", 100'000) + "undeclared; }"),
              "cannot jump more than 16777215 bytecode instructions");
}

} // namespace
} // namespace zelk::test
