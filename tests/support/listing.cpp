/*
 * Turns bytecode, raw bytes and stack values into short text for test tables. A listing is made in
 * passes: the code is decoded into instructions, jump targets are collected and lettered, then the
 * text is written with those letters. Expected text therefore need not change when code moves but
 * keeps its shape.
 */
#include "support/listing.hpp"

#include "util/text.hpp"

#include <map>
#include <optional>

namespace zelk::test {
namespace {

struct Instruction {
    std::size_t position;
    OpCode op;
    std::size_t operand;

    std::optional<std::size_t> target() const {
        using enum OpCode;
        // The range test relies on the jump opcodes being numbered in one run from Jump to
        // LongJumpBackwards.
        if (op < Jump || op > LongJumpBackwards) {
            return std::nullopt;
        }
        // These two hold an absolute position. The other jumps count from their own opcode byte,
        // not from the next instruction: a backward jump at 12 with operand 12 leads to 0, and a
        // conditional one at 1 with operand 14 leads to 15.
        if (op == Jump || op == LongJump) {
            return operand;
        }
        return op == JumpBackwards || op == LongJumpBackwards ? position - operand
                                                              : position + operand;
    }
};

std::vector<Instruction> decode(const std::vector<std::uint8_t>& code) {
    std::vector<Instruction> instructions;
    for (std::size_t at = 0; at < code.size();) {
        Instruction instruction{at, OpCode{code[at]}, 0};
        ++at;
        for (std::size_t i = 0; i < operandWidth(instruction.op); ++i) {
            // Operands are stored low byte first, so 34 12 gives 0x1234. The checked access throws
            // if the code ends inside an instruction.
            instruction.operand |= std::size_t{code.at(at++)} << (8 * i);
        }
        instructions.push_back(instruction);
    }
    return instructions;
}

std::string_view nameOf(OpCode op) {
    switch (op) {
// The cases come from the opcode list itself, so a new opcode is named without a change here. A
// byte that matches none ends up as "?".
#define X(name, number, width)                                                                     \
    case OpCode::name: return #name;
        ZELK_OPCODES(X)
#undef X
    }
    return "?";
}

std::string describeValue(ZelkObject value) {
    switch (value.kind()) {
    case ObjectKind::Int64: return std::to_string(value.long_());
    // The suffix tells an unsigned 1 from a signed one, which would otherwise read the same.
    case ObjectKind::UInt64: return std::to_string(value.uLong()) + "u";
    case ObjectKind::Bool: return value.boolean() ? "true" : "false";
    case ObjectKind::Inf: return value.positive() ? "inf" : "-inf";
    case ObjectKind::Nan: return "nan";
    case ObjectKind::Nil: return "nil";
    default: return std::string(toString(value.kind()));
    }
}

} // namespace

std::vector<std::uint8_t> fromHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Anything that isn't a letter or digit separates bytes, but the two digits of a byte must
        // be adjacent. "1D" gives 1 * 16 + 13 = 29, and a lone digit at the end throws.
        if (isAlphaNumeric(text[i])) {
            bytes.push_back(
                static_cast<std::uint8_t>(digitValue(text[i]) * 16 + digitValue(text.at(i + 1))));
            ++i;
        }
    }
    return bytes;
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += concat(text.empty() ? "" : " ", hexDigits(byte));
    }
    return text;
}

std::string listing(const Chunk& chunk) {
    const std::vector<Instruction> instructions = decode(chunk.code);
    std::map<std::size_t, char> labels;
    for (const Instruction& instruction : instructions) {
        if (const auto target = instruction.target()) {
            // Jumps to the same position share one entry. The letter must wait until all targets
            // are known.
            labels.emplace(*target, '?');
        }
    }
    char nextLabel = 'A';
    // The map is sorted by position, so letters follow the code from start to end, not the order
    // of the jumps.
    for (auto& [position, label] : labels) {
        label = nextLabel++;
    }

    std::string text;
    for (const Instruction& instruction : instructions) {
        text += text.empty() ? "" : "; ";
        // A target where no instruction starts, such as the end of the code, is lettered at the
        // jump but marked nowhere.
        if (labels.contains(instruction.position)) {
            text += concat(labels.at(instruction.position), ": ");
        }
        text += nameOf(instruction.op);
        if (const auto target = instruction.target()) {
            text += concat(" ", labels.at(*target));
        } else if (instruction.op == OpCode::LoadInt64) {
            // The operand is a byte offset into the constants, not an index, and eight bytes must
            // follow it.
            const auto bytes = std::span(chunk.consts).subspan(instruction.operand).first<8>();
            text += concat(" ", std::to_string(static_cast<std::int64_t>(fromLong(bytes))));
        } else if (operandWidth(instruction.op) > 0) {
            text += concat(" ", std::to_string(instruction.operand));
        }
    }
    return text;
}

std::string describe(std::span<const ZelkObject> values) {
    std::string text;
    for (const ZelkObject value : values) {
        text += concat(text.empty() ? "" : " ", describeValue(value));
    }
    return text;
}

} // namespace zelk::test
