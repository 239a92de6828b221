#pragma once

#include <cstdint>
#include <string>

namespace zelk::test {

/// A valid program that ends, the same for the same seed. It assigns with `:=` but leaves declaring
/// that to its caller. One in eight is padded, so that some of its jumps need their long form.
std::string generateProgram(std::uint32_t seed);

} // namespace zelk::test
