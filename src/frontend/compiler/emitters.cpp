#include "frontend/compiler.hpp"

namespace zelk {

using Direction = JumpTable::Direction;

void Compiler::emit(OpCode op, std::size_t operand) {
    const Bytes<3> bytes = toTriple(operand);
    emitByte(op);
    emitBytes(std::span(bytes).first(operandWidth(op)));
}

void Compiler::emitConstant(std::uint64_t value) {
    emitByte(OpCode::LoadInt64);
    emitBytes(makeConstant(value));
}

Bytes<3> Compiler::makeConstant(std::uint64_t value) {
    if (chunk_.consts.size() > maxTriple) {
        error("too many constants");
    }
    return chunk_.writeConstant(toLong(value));
}

/// Emits the short form of a jump, with a placeholder for its operand.
JumpTable::Id Compiler::emitJump(OpCode op) {
    const JumpTable::Id jump = jumps_.add(op, chunk_.code.size());
    emit(op, maxDouble);
    return jump;
}

void Compiler::patchJumps(std::span<const JumpTable::Id> jumps) {
    for (const JumpTable::Id jump : jumps) {
        patchJump(jump);
    }
}

void Compiler::aimJump(JumpTable::Id jump, Label target) {
    jumps_.aim(jump, target);
    // `settleJumps` has the last word, but what is known already is refused before any later error.
    // Near the limit a jump is long, and a forward one passes its own extra byte.
    const Direction direction = jumps_.jumps()[jump].direction();
    checkReach(direction, jumps_.operand(jump) + (direction == Direction::Forwards ? 1 : 0));
}

void Compiler::checkReach(Direction direction, std::size_t operand) const {
    if (operand <= maxTriple) {
        return;
    }
    switch (direction) {
    case Direction::Forwards: error("cannot jump more than 16777216 bytecode instructions");
    case Direction::Backwards: error("cannot jump more than 16777215 bytecode instructions");
    case Direction::Absolute: error("too much code to jump over in continue statement");
    }
}

/// Refuses a loop as soon as its backward jump is sure not to reach. Waiting for its end would let
/// a short source, with many `break`s over many names, fill the memory with pops.
void Compiler::checkLoopSize() const {
    if (!loops_.empty()) {
        checkReach(Direction::Backwards, chunk_.code.size() - loops_.front().start.position);
    }
}

void Compiler::settleJumps() {
    jumps_.chooseForms();
    for (JumpTable::Id id = 0; id < jumps_.jumps().size(); ++id) {
        const JumpTable::Jump& jump = jumps_.jumps()[id];
        checkReach(jump.direction(), jumps_.operand(id));
        // The line table has counted three bytes so far. It wants four for every forward jump.
        if (jump.isLong || jump.direction() == Direction::Forwards) {
            chunk_.countBytes(1, line_);
        }
    }
    jumps_.settle(chunk_.code);
}

} // namespace zelk
