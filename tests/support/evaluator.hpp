#pragma once

#include "frontend/meta/tree.hpp"

#include <string>

namespace zelk::test {

/// What a generated program should leave on the stack, in the form of `finalValues`. It walks the
/// tree, and knows nothing of stack positions, heap slots or jumps.
std::string evaluate(const Tree& tree);

} // namespace zelk::test
