#include "frontend/compiler/jump_table.hpp"

#include <algorithm>
#include <utility>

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

JumpTable::Span JumpTable::span(Id jump) const {
    const Label self{jumps_[jump].position, jump};
    const Label target = jumps_[jump].target;
    switch (jumps_[jump].direction()) {
    case Direction::Forwards: return {self, target};
    case Direction::Backwards: return {target, self};
    default: return {Label{}, target};
    }
}

std::size_t JumpTable::operand(Id jump) const {
    const auto [from, to] = span(jump);
    return finalPosition(to) - finalPosition(from);
}

void JumpTable::chooseForms() {
    // An operand grows by one for each long jump in its span. Nearly every jump is decided at once:
    // it is too far as it stands, or near enough even if all of those become long.
    struct Undecided {
        Id id;
        Id first, last;    ///< The jumps in its span, without `last`.
        std::size_t slack; ///< How many more of them may become long.
    };
    std::vector<Undecided> undecided;
    std::vector<Id> widened; // In the latest round, in ascending order.
    for (Id id = 0; id < jumps_.size(); ++id) {
        const auto [from, to] = span(id);
        const std::size_t distance = to.position - from.position;
        const std::size_t limit = maxShortOperand(jumps_[id].direction());
        if (distance > limit) {
            widened.push_back(id);
        } else if (limit - distance < to.jumpsBefore - from.jumpsBefore) {
            undecided.push_back({id, from.jumpsBefore, to.jumpsBefore, limit - distance});
        }
    }
    if (widened.empty()) {
        return;
    }

    // Widening some jumps can push others out of range, and so on for thousands of rounds.
    while (!widened.empty()) {
        const std::vector<Id> latest = std::exchange(widened, {});
        for (const Id id : latest) {
            jumps_[id].isLong = true;
        }
        std::size_t kept = 0;
        for (Undecided jump : undecided) {
            const auto growth =
                static_cast<std::size_t>(std::ranges::lower_bound(latest, jump.last) -
                                         std::ranges::lower_bound(latest, jump.first));
            if (growth > jump.slack) {
                widened.push_back(jump.id);
            } else {
                jump.slack -= growth;
                undecided[kept++] = jump;
            }
        }
        undecided.resize(kept);
    }

    longAmong_.assign(1, 0);
    for (const Jump& jump : jumps_) {
        longAmong_.push_back(longAmong_.back() + (jump.isLong ? 1 : 0));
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
