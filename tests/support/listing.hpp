#pragma once

#include "backend/types.hpp"
#include "frontend/meta/bytecode.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes, code and values as text that a person can read in a table.

namespace zelk::test {

/// From and to the form "0C 1D 09 00". Commas may group the bytes that `fromHex` reads.
std::vector<std::uint8_t> fromHex(std::string_view text);
std::string toHex(std::span<const std::uint8_t> bytes);

/// The instructions, with constants by value and jump targets as labels:
/// "A: LoadTrue; JumpIfFalsePop B; LoadInt64 42; Pop; JumpBackwards A; B: Return".
std::string listing(const Chunk& chunk);

/// "42 true nil"
std::string describe(std::span<const ZelkObject> values);

} // namespace zelk::test
