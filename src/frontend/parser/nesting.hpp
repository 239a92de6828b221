#pragma once

#include <algorithm>
#include <utility>

namespace zelk {

/// Measures how deep the tree under construction is.
///
/// Counting the parser's own recursion is not enough. A loop builds `a + b + c` or `a.b().c`
/// without recursing, yet every link pushes all that came before it one level down, and that may
/// hold chains of its own: `((a + b + ...) + c + ...) + d + ...`. So a chain tracks its *reach*,
/// the deepest level of anything in it so far, and each link adds one to that.
class Nesting {
public:
    /// Goes one level down, and returns the new depth.
    int enter() {
        reach_ = std::max(reach_, ++depth_);
        return depth_;
    }
    void leave() { --depth_; }

    /// Starts a chain at the current depth. The result is for `endChain`.
    [[nodiscard]] int beginChain() { return std::exchange(reach_, depth_); }
    /// Puts a node on top of the chain so far, and returns the depth that the chain now reaches.
    int link() { return ++reach_; }
    void endChain(int outerReach) { reach_ = std::max(reach_, outerReach); }

private:
    int depth_ = 0;
    int reach_ = 0;
};

} // namespace zelk
