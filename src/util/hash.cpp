#include "util/hash.hpp"

#include <sys/random.h>
#include <xxhash.h>

namespace zelk {

std::size_t TextHash::operator()(std::string_view text) const {
    static const XXH64_hash_t seed = [] {
        XXH64_hash_t random = 0;
        // Should the system have no randomness to give, a fixed seed still hashes correctly.
        return getentropy(&random, sizeof random) == 0 ? random : 0;
    }();
    return XXH3_64bits_withSeed(text.data(), text.size(), seed);
}

} // namespace zelk
