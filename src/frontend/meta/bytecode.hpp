#pragma once

#include "util/multibyte.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelk {

// The name, the number and the operand width of every instruction; docs/bytecode.md says what each
// does. The numbers are part of the file format, and those left out below `Nop` do nothing.
// clang-format off
#define ZELK_OPCODES(X)                                                                            \
    X(LoadInt64, 0, 3) X(LoadUInt64, 1, 3)                                                         \
    X(LoadNil, 11, 0) X(LoadTrue, 12, 0) X(LoadFalse, 13, 0) X(LoadNan, 14, 0) X(LoadInf, 15, 0)   \
    X(Pop, 16, 0) X(PopN, 18, 2)                                                                   \
    X(LoadVar, 20, 3) X(StoreVar, 21, 3) X(LoadHeap, 22, 3) X(StoreHeap, 23, 3)                    \
    X(Jump, 24, 2)             X(LongJump, 31, 3)                                                  \
    X(JumpForwards, 25, 2)     X(LongJumpForwards, 36, 3)                                          \
    X(JumpBackwards, 26, 2)    X(LongJumpBackwards, 37, 3)                                         \
    X(JumpIfFalse, 27, 2)      X(LongJumpIfFalse, 32, 3)                                           \
    X(JumpIfTrue, 28, 2)       X(LongJumpIfTrue, 33, 3)                                            \
    X(JumpIfFalsePop, 29, 2)   X(LongJumpIfFalsePop, 34, 3)                                        \
    X(JumpIfFalseOrPop, 30, 2) X(LongJumpIfFalseOrPop, 35, 3)                                      \
    X(Return, 39, 0) X(ReturnValue, 40, 0)                                                         \
    X(Raise, 41, 0) X(Yield, 44, 0) X(Await, 45, 0) X(Assert, 46, 0) X(Nop, 47, 0)
// clang-format on

/// The operand of a relative jump counts from the jump's own opcode byte.
enum class OpCode : std::uint8_t {
#define X(name, number, width) name = (number),
    ZELK_OPCODES(X)
#undef X
};

inline constexpr auto operandWidths = [] {
    std::array<std::uint8_t, 256> widths{};
#define X(name, number, width) widths[number] = (width);
    ZELK_OPCODES(X)
#undef X
    return widths;
}();

/// How many bytes follow the opcode.
constexpr std::size_t operandWidth(OpCode op) {
    return operandWidths[static_cast<std::uint8_t>(op)];
}

/// A compiled program.
struct Chunk {
    /// Constants back to back, without tags or lengths. A constant is known by its offset.
    std::vector<std::uint8_t> consts;
    std::vector<std::uint8_t> code;
    /// Pairs of a source line and the number of bytes written for it in a row. It is not corrected
    /// when code is taken out again, so it may count more than `code` holds.
    std::vector<std::int64_t> lines;
    /// Has no effect yet: equal constants are never shared.
    bool reuseConsts = false;

    /// Appends to `code`, and counts the byte for its line.
    void write(std::uint8_t byte, std::int64_t line) {
        countBytes(1, line);
        code.push_back(byte);
    }
    void write(std::span<const std::uint8_t> bytes, std::int64_t line) {
        countBytes(bytes.size(), line);
        for (const std::uint8_t byte : bytes) {
            code.push_back(byte);
        }
    }
    /// Counts bytes for a line without writing any.
    void countBytes(std::size_t count, std::int64_t line);
    /// Appends to `consts`, and returns the offset at which the bytes begin.
    Bytes<3> writeConstant(std::span<const std::uint8_t> bytes);

    bool operator==(const Chunk&) const = default;
};

inline Chunk newChunk(bool reuseConsts) {
    Chunk chunk;
    chunk.reuseConsts = reuseConsts;
    return chunk;
}

} // namespace zelk
