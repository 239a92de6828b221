#pragma once

#include "frontend/meta/bytecode.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelk {

/// The jumps of one top-level declaration, from their emission until their forms are settled.
///
/// Whether a jump needs its long form depends on the forms of the jumps that it passes, which may
/// not be known until much later. So the compiler writes a *draft* in which every jump is short and
/// has no operand yet. Nothing in a draft ever moves, and so any position noted in it stays right.
/// When the declaration is complete, the forms are chosen and the draft is settled.
class JumpTable {
public:
    enum class Direction : std::uint8_t { Forwards, Backwards, Absolute };

    /// A place in the draft.
    struct Label {
        std::size_t position = 0;
        std::size_t jumpsBefore = 0;
    };

    struct Jump {
        OpCode op; ///< The short form.
        std::size_t position;
        Label target;
        bool isLong = false;

        Direction direction() const;
    };
    using Id = std::size_t;

    Label label(std::size_t position) const { return {position, jumps_.size()}; }
    /// Notes the jump at `position`. Until it is aimed, its target is itself.
    Id add(OpCode op, std::size_t position);
    void aim(Id jump, Label target) { jumps_[jump].target = target; }

    std::span<const Jump> jumps() const { return jumps_; }
    /// What the jump's operand is, as far as the forms are known. It can only grow.
    std::size_t operand(Id jump) const;

    /// Makes long exactly those jumps that do not fit their short form.
    void chooseForms();
    /// Turns the draft into final code, and forgets its jumps.
    void settle(std::vector<std::uint8_t>& code);

private:
    /// The stretch of the draft whose length is a jump's operand.
    struct Span {
        Label from;
        Label to;
    };

    Span span(Id jump) const;
    std::size_t finalPosition(Label label) const;

    std::vector<Jump> jumps_;
    /// For each count of jumps, how many of the first so many are long. Empty while none is.
    std::vector<std::size_t> longAmong_;
};

} // namespace zelk
