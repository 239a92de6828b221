#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// Little-endian packing for operands, constants and the fields of bytecode files. The writers drop
// the bytes that do not fit, so a caller checks its range first. The readers zero-extend.

namespace zelk {

template <std::size_t width>
using Bytes = std::array<std::uint8_t, width>;

inline constexpr std::size_t maxDouble = 0xFFFF;
inline constexpr std::size_t maxTriple = 0xFF'FFFF;

template <std::size_t width>
constexpr Bytes<width> pack(std::uint64_t value) {
    Bytes<width> bytes{};
    for (std::size_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

template <std::size_t width>
constexpr std::uint64_t unpack(std::span<const std::uint8_t, width> bytes) {
    // Unrolled, so that the compiler sees a single load in it.
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        return ((std::uint64_t{bytes[i]} << (8 * i)) | ...);
    }
    (std::make_index_sequence<width>());
}

inline constexpr auto toDouble = pack<2>;
inline constexpr auto toTriple = pack<3>;
inline constexpr auto toQuad = pack<4>;
inline constexpr auto toLong = pack<8>;

inline constexpr auto fromDouble = unpack<2>;
inline constexpr auto fromTriple = unpack<3>;
inline constexpr auto fromQuad = unpack<4>;
inline constexpr auto fromLong = unpack<8>;

} // namespace zelk
