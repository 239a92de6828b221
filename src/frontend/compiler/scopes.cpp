#include "frontend/compiler.hpp"

#include <algorithm>

namespace zelk {

/// Brings a name into the current scope. Its declaration's instruction, if any, is emitted next.
void Compiler::declareName(Name name) {
    if (names_.size() > maxTriple) {
        error("cannot declare more than 16777216 variables at a time");
    }
    name.depth = scopeDepth_;
    name.codePos = chunk_.code.size();
    names_.push(name);

    // Whatever holds a function without parameters can implement the unary operator of its name.
    const Signature* signature = name.valueType->signature;
    if (signature != nullptr && signature->args.empty()) {
        names_.fileUnder(types_.withoutParameters(signature->returnType));
    }
}

/// Moves a name to the heap when it is first used from a scope deeper than its own.
///
/// A name has one home, so the code that already reaches it on the stack is rewritten in place:
///
///     { var x = 1;  x;         { x; } }
///       StoreVar 0  LoadVar 0               until the inner block is met
///       StoreHeap 0 LoadHeap 0   LoadHeap 0 afterwards
///
/// Its first value stays on the stack, where it only holds the name's position.
void Compiler::detectClosureVariable(Name& name) {
    if (name.heapSlot || !name.isCapturable() || name.depth >= scopeDepth_) {
        return;
    }
    if (closedOver_ >= maxTriple) {
        error("too many consecutive closed-over variables (max is 16777216)");
    }
    const auto slot = static_cast<std::uint32_t>(closedOver_++);
    name.heapSlot = slot;

    const auto rewrite = [&](std::size_t position, OpCode op) {
        chunk_.code[position] = static_cast<std::uint8_t>(op);
        std::ranges::copy(toTriple(slot), &chunk_.code[position + 1]);
    };
    rewrite(name.codePos, OpCode::StoreHeap);
    for (const std::size_t position : names_.uses(name)) {
        const bool isLoad = OpCode{chunk_.code[position]} == OpCode::LoadVar;
        rewrite(position, isLoad ? OpCode::LoadHeap : OpCode::StoreHeap);
    }
}

/// Emits a load or a store of a name, whichever home it has.
void Compiler::emitAccess(Name& name, OpCode onStack, OpCode onHeap) {
    detectClosureVariable(name);
    if (name.heapSlot) {
        if (closedOver_ == 0) { // Only if a name got a slot that was not counted.
            error(
                "error: closure variable array is empty but LoadHeap would be emitted (this is an "
                "internal error and most likely a bug)");
        }
        emit(onHeap, *name.heapSlot);
        return;
    }
    if (name.isCapturable()) {
        names_.addUse(name, chunk_.code.size());
    }
    emit(onStack, names_.position(name));
}

void Compiler::endScope() {
    if (scopeDepth_ == 0) {
        error(
            "cannot call endScope with scopeDepth == 0 (This is an internal error and most likely "
            "a bug)");
    }
    --scopeDepth_;
    const std::size_t before = names_.size();
    while (names_.size() > 0 && names_.newest().depth > scopeDepth_) {
        names_.pop();
    }
    emitPops(before - names_.size());
}

void Compiler::emitPops(std::size_t count) {
    if (enableOptimizations_ && count > 1) {
        const std::size_t atOnce = std::min(count, maxDouble);
        emit(OpCode::PopN, atOnce);
        count -= atOnce;
    }
    for (; count > 0; --count) {
        emitByte(OpCode::Pop);
    }
}

} // namespace zelk
