#pragma once

#include <tsl/robin_map.h>

#include <cstdint>
#include <functional>

namespace zelk {

/// One hash for several values, in which their order counts. Its low bits are good even where
/// theirs are not, as with pointers.
template <class... Values>
std::size_t hashOf(const Values&... values) {
    constexpr std::uint64_t goldenRatio = 0x9E37'79B9'7F4A'7C15;
    std::uint64_t hash = 0;
    ((hash = (hash + std::hash<Values>{}(values)) * goldenRatio, hash ^= hash >> 32), ...);
    return hash;
}

/// The map for tables that grow with the input. It is one flat array that stores the hashes too, so
/// it stays fast when it outgrows the processor's cache, as `std::unordered_map` does not.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
using HashMap =
    tsl::robin_map<Key, Value, Hash, Equal, std::allocator<std::pair<Key, Value>>, true>;

} // namespace zelk
