/*
 * Drives the single pass: each top-level declaration is taken, emitted and has its jumps settled
 * before the next, and a final `Return` ends the code. Errors carry the declaration taken last.
 */
#include "frontend/compiler.hpp"

#include "util/text.hpp"

#include <utility>

namespace zelk {

Chunk Compiler::compile(std::shared_ptr<const Tree> ast, std::string_view file) {
    // The reset below also wipes what a failed compile left behind, so the slot count has to be
    // carried across it.
    const std::size_t slotsHandedOut = closedOver_;
    *this = newCompiler(enableOptimizations_);
    closedOver_ = slotsHandedOut;
    ast_ = std::move(ast);
    file_ = file;
    chunk_ = newChunk(true);
    chunk_.code.reserve(2 * ast_->tokens().size()); // Enough for most programs.

    while (!done()) {
        const Declaration& node = step();
        line_ = tokenOf(node).line;
        declaration(node);
        settleJumps();
    }
    if (!ast_->declarations.empty()) {
        emitByte(OpCode::Return);
    }
    if (scopeDepth_ != 0) {
        error(concat("invalid state: invalid scopeDepth value (expected 0, got ",
                     std::to_string(scopeDepth_),
                     "), did you forget to call endScope/beginScope?"));
    }
    ast_ = nullptr; // The chunk needs nothing of the tree, which is large.
    return std::move(chunk_);
}

const FunDecl* Compiler::getCurrentFunction() const {
    // `funDecl` restores the enclosing function only on its normal way out, so a throw leaves the
    // innermost one set.
    return currentFunction_ != nullptr ? currentFunction_->node : nullptr;
}

void Compiler::error(std::string_view message) const {
    CompileError failure{std::string(message)};
    failure.node = {ast_, &getCurrentNode()};
    failure.token = tokenOf(getCurrentNode());
    failure.file = file_;
    failure.module = file_;
    throw failure;
}

} // namespace zelk
