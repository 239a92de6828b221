#pragma once

#include "backend/types.hpp"
#include "frontend/meta/bytecode.hpp"
#include "util/exception.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace zelk {

/// The stack machine. It trusts no chunk: whatever the bytes are, they run or end in a fault.
class ZelkVM {
public:
    /// Runs a chunk from its first byte to a `Return`, starting with an empty stack and an empty
    /// heap. Throws `RuntimeFault`.
    void run(const Chunk& chunk);

    /// What the last run left on the stack, bottom first. For a compiled program that is the values
    /// of its top-level names, but for a function that is its very last declaration.
    std::span<const ZelkObject> values() const { return std::span(stack_).first(sp_); }

private:
    class Execution;

    std::vector<ZelkObject> stack_; ///< Only ever grows, so that later runs reuse it.
    std::size_t sp_ = 0;
    std::vector<std::optional<ZelkObject>> heap_; ///< The captured variables, by slot.
};

inline ZelkVM newZelkVM() {
    return {};
}

} // namespace zelk
