#pragma once

#include <tsl/robin_map.h>

#include <cstdint>
#include <functional>
#include <string_view>

namespace zelk {

/// Seeded anew in every process. Under a fixed hash, a source could choose names that all collide,
/// and a few thousand of those make a table grow without end.
struct TextHash {
    std::size_t operator()(std::string_view text) const;
};

/// One hash for several numbers or pointers, in which their order counts. Its low bits are good
/// even where theirs are not.
template <class... Values>
std::size_t hashOf(const Values&... values) {
    constexpr std::uint64_t goldenRatio = 0x9E37'79B9'7F4A'7C15;
    std::uint64_t hash = 0;
    ((hash = (hash + std::hash<Values>{}(values)) * goldenRatio, hash ^= hash >> 32), ...);
    return hash;
}

/// The map for tables that grow with the input. It is one flat array that stores the hashes too, so
/// it stays fast when it outgrows the processor's cache, as `std::unordered_map` does not.
template <class Key, class Value, class Hash = TextHash, class Equal = std::equal_to<Key>>
using HashMap =
    tsl::robin_map<Key, Value, Hash, Equal, std::allocator<std::pair<Key, Value>>, true>;

} // namespace zelk
