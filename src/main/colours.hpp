#pragma once

#include <string_view>

// Written whether or not the stream is a terminal.
namespace zelk::colour {

inline constexpr std::string_view red = "\x1B[31m";
inline constexpr std::string_view green = "\x1B[32m";
inline constexpr std::string_view yellow = "\x1B[33m";
inline constexpr std::string_view blue = "\x1B[34m";
inline constexpr std::string_view magenta = "\x1B[35m";
inline constexpr std::string_view cyan = "\x1B[36m";
inline constexpr std::string_view plain = "\x1B[39m";
inline constexpr std::string_view reset = "\x1B[0m";

} // namespace zelk::colour
