#pragma once

#include <cstddef>
#include <functional>

namespace zelk {

/// One hash for several values, in which their order counts.
template <class... Values>
std::size_t hashOf(const Values&... values) {
    constexpr std::size_t largePrime = 1'000'003;
    std::size_t hash = 0;
    ((hash = hash * largePrime + std::hash<Values>{}(values)), ...);
    return hash;
}

} // namespace zelk
