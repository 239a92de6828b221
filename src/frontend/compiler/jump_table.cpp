#include "frontend/compiler/jump_table.hpp"

#include <algorithm>

namespace zelk {
namespace {

constexpr OpCode longForm(OpCode op) {
    switch (op) {
        using enum OpCode;
    case Jump: return LongJump;
    case JumpForwards: return LongJumpForwards;
    case JumpBackwards: return LongJumpBackwards;
    case JumpIfFalse: return LongJumpIfFalse;
    case JumpIfTrue: return LongJumpIfTrue;
    case JumpIfFalsePop: return LongJumpIfFalsePop;
    case JumpIfFalseOrPop: return LongJumpIfFalseOrPop;
    default: return op;
    }
}

/// A forward jump is short if its distance would be below 65535 even in the long form.
constexpr std::size_t maxShortOperand(JumpTable::Direction direction) {
    return direction == JumpTable::Direction::Forwards ? maxDouble - 2 : maxDouble;
}

} // namespace

JumpTable::Direction JumpTable::Jump::direction() const {
    return op == OpCode::Jump            ? Direction::Absolute
           : op == OpCode::JumpBackwards ? Direction::Backwards
                                         : Direction::Forwards;
}

JumpTable::Id JumpTable::add(OpCode op, std::size_t position) {
    jumps_.push_back({op, position, label(position)});
    return jumps_.size() - 1;
}

std::size_t JumpTable::finalPosition(Label label) const {
    return label.position + (longAmong_.empty() ? 0 : longAmong_[label.jumpsBefore]);
}

std::size_t JumpTable::operand(Id jump) const {
    const std::size_t from = finalPosition({jumps_[jump].position, jump});
    const std::size_t to = finalPosition(jumps_[jump].target);
    switch (jumps_[jump].direction()) {
    case Direction::Forwards: return to - from;
    case Direction::Backwards: return from - to;
    default: return to;
    }
}

void JumpTable::chooseForms() {
    // Widening one jump can push others out of range, so this repeats until nothing changes. It
    // dies down quickly: a jump gains one byte, while the jumps near the limit lie three apart.
    while (true) {
        bool widened = false;
        for (Id id = 0; id < jumps_.size(); ++id) {
            Jump& jump = jumps_[id];
            if (!jump.isLong && operand(id) > maxShortOperand(jump.direction())) {
                jump.isLong = widened = true;
            }
        }
        if (!widened) {
            return;
        }
        longAmong_.assign(1, 0);
        for (const Jump& jump : jumps_) {
            longAmong_.push_back(longAmong_.back() + (jump.isLong ? 1 : 0));
        }
    }
}

void JumpTable::settle(std::vector<std::uint8_t>& code) {
    std::size_t draftEnd = code.size();
    code.resize(finalPosition(label(draftEnd)));
    std::uint8_t* const bytes = code.data();

    // From the back, so that each stretch of code between two jumps moves once, into free room.
    for (Id id = jumps_.size(); id-- > 0;) {
        const Jump& jump = jumps_[id];
        const std::size_t stretch = jump.position + 1 + operandWidth(jump.op);
        if (const std::size_t end = finalPosition({draftEnd, id + 1}); end != draftEnd) {
            // A long jump comes before this stretch.
            std::copy_backward(bytes + stretch, bytes + draftEnd, bytes + end);
        }
        draftEnd = jump.position;

        const OpCode op = jump.isLong ? longForm(jump.op) : jump.op;
        std::uint8_t* const instruction = bytes + finalPosition({jump.position, id});
        instruction[0] = static_cast<std::uint8_t>(op);
        std::copy_n(toTriple(operand(id)).begin(), operandWidth(op), instruction + 1);
    }
    jumps_.clear();
    longAmong_.clear();
}

} // namespace zelk
