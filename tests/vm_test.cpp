/*
 * Hand-written bytecode runs on the virtual machine, and the stack it leaves, or the message of
 * its fault, is compared with the expected text. Operands of several bytes have their low byte
 * first. Code must reach opcode 27 to end without a fault.
 */
#include "backend/vm.hpp"
#include "support/cases.hpp"
#include "support/listing.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

namespace zelk::test {
namespace {

/// Runs code given in hexadecimal, and expects the stack that it leaves or the message of its
/// fault. One machine serves a whole table, so each case also shows that it starts afresh.
void expectRuns(std::initializer_list<Case> cases) {
    ZelkVM vm = newZelkVM();
    const auto outcome = [&](const std::string& code) -> std::string {
        Chunk chunk = newChunk(true);
        chunk.code = fromHex(code);
        // Two eight-byte constants, addressed by byte offset: 4294967296 at 0, and all ones at 8,
        // which opcode 00 loads as -1 and 01 as the largest unsigned value.
        chunk.consts = fromHex("00 00 00 00 01 00 00 00, FF FF FF FF FF FF FF FF");
        try {
            vm.run(chunk);
        } catch (const RuntimeFault& fault) {
            return fault.what();
        }
        return describe(vm.values());
    };
    expectCases(outcome, cases);
}

TEST(Chunk, CountsBytesForEachRunOfOneLine) {
    Chunk chunk = newChunk(true);
    for (const int line : {5, 5, 5, 6, 5}) {
        chunk.write(0, line);
    }
    // Pairs of a line and its byte count. The last 5 starts a new pair, since only neighbouring
    // bytes are merged.
    EXPECT_THAT(chunk.lines, testing::ElementsAre(5, 3, 6, 1, 5, 1));
    EXPECT_THROW(chunk.write(0, 0), RuntimeFault);
}

// In the fourth-last row, 15 copies the top over position 1 without popping it, so false becomes
// true there. In the last row, E7 03 is 999, which leaves one of a thousand values.
TEST(Machine, LoadsStoresAndPops) {
    expectRuns({
        {"0B, 0C, 0D, 0E, 0F, 27", "nil true false nan inf"},
        {"27, 0B", ""},
        {"00 00 00 00, 00 08 00 00, 01 08 00 00, 27", "4294967296 -1 18446744073709551615u"},
        {"0C, 0D, 0B, 0B, 0B, 0B, 10, 29, 2E, 12 02 00, 12 00 00, 27", "true"},
        {"0C, 0D, 0E, 14 00 00 00, 15 01 00 00, 27", "true true nan true"},
        {"0C, 17 00 01 00, 0B, 17 02 00 00, 16 00 01 00, 16 02 00 00, 27", "true nil true nil"},
        {"0C, 02, 0A, 11, 13, 26, 28, 2A, 2B, 2C, 2D, 2F, 27", "true"},
        {repeat("0C", 1000) + "12 E7 03, 27", "true"},
    });
}

// 18 and 1F take a position from the start of the code, the others a distance from their own
// opcode: at byte 1, both 18 with 05 and 19 with 04 lead to byte 5. Of the conditional jumps, 1B
// and 1C keep the tested value, 1D pops it, and 1E pops it only when it does not jump.
TEST(Machine, JumpsCountFromTheirOwnOpcode) {
    // Where a jump is not taken, it runs into the LoadNan.
    expectRuns({
        {"0B, 18 05 00, 0E, 27", "nil"},
        {"0B, 1F 06 00 00, 0E, 27", "nil"},
        {"0B, 19 04 00, 0E, 27", "nil"},
        {"0B, 24 05 00 00, 0E, 27", "nil"},
        {"18 05 00, 0B, 27, 1A 02 00", "nil"},
        {"18 05 00, 0B, 27, 25 02 00 00", "nil"},
        {"0D, 1B 04 00, 0E, 0C, 1B 04 00, 0E, 27", "false true nan"},
        {"0D, 20 05 00 00, 0E, 0C, 20 05 00 00, 0E, 27", "false true nan"},
        {"0D, 1C 04 00, 0E, 0C, 1C 04 00, 0E, 27", "false nan true"},
        {"0D, 21 05 00 00, 0E, 0C, 21 05 00 00, 0E, 27", "false nan true"},
        {"0D, 1D 04 00, 0E, 0C, 1D FF FF, 0E, 27", "nan"},
        {"0D, 22 05 00 00, 0E, 0C, 22 FF FF FF, 0E, 27", "nan"},
        {"0D, 1E 04 00, 0E, 0C, 1E 04 00, 0E, 27", "false nan"},
        {"0D, 23 05 00 00, 0E, 0C, 23 05 00 00, 0E, 27", "false nan"},
    });
}

// Positions are checked against the current height of the stack: after two pushes and a pop,
// position 1 is a fault. A constant at offset 9 would need 17 bytes, and there are 16.
TEST(Machine, MalformedChunksEndInAFault) {
    const std::string code = "index out of bounds: read outside the code";
    const std::string pop = "index out of bounds: pop from an empty stack";
    const std::string position = "index out of bounds: position outside the stack";
    const std::string heap = "index out of bounds: load from a heap slot that was never stored";
    expectRuns({
        {"", code},
        {"0B", code},
        {"00 00 00", code},
        {"0B, 14 00 00 00", code}, // These two look at the next instruction.
        {"0B, 15 00 00 00", code},
        {"18 04 00, 27, 18 03", code},
        {"18 04 00, 27", code},
        {"24 FF FF FF, 27", code},
        {"1A 01 00, 27", code},
        {"0B, 25 FF FF FF, 27", code},
        {"00 09 00 00, 27", "index out of bounds: read outside the constants"},
        {"10, 27", pop},
        {"0B, 12 02 00, 27", pop},
        {"0B, 0B, 10, 14 01 00 00, 27", position},
        {"0B, 15 01 00 00, 27", position},
        {"17 00 00 00, 27", position},
        {"1D 03 00, 27", position},
        {"0B, 17 00 00 00, 16 01 00 00, 27", heap},
        {"0B, 17 01 00 00, 16 00 00 00, 27", heap}, // Only the run before stored slot 0.
        {"16 01 00 00, 27", heap},
        {"0F, 1D 03 00, 27", "a value of kind Inf has no field 'boolean'"},
        {"30", "value out of range: 48 is not an opcode"},
        {"FF", "value out of range: 255 is not an opcode"},
    });
}

} // namespace
} // namespace zelk::test
