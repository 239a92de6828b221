/*
 * Places single records and copied arrays in a monotonic buffer, whose memory is given back only
 * when the arena itself is destroyed.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <span>
#include <type_traits>

namespace zelk {

/// Holds many small records that never move, and frees them all at one stroke.
class Arena {
public:
    Arena() : Arena(1024) {}
    explicit Arena(std::size_t expectedBytes)
        : memory_(std::make_unique<std::pmr::monotonic_buffer_resource>(expectedBytes)) {}

    template <class Record, class... Fields>
    Record* make(Fields... fields) {
        // Brace initialization fills the members in order and rejects a narrowing conversion at
        // compile time.
        return new (allocate<Record>(1)) Record{fields...};
    }

    template <class Item>
    std::span<const Item> copy(std::span<const Item> items) {
        if (items.empty()) {
            return {};
        }
        Item* const stored = allocate<Item>(items.size());
        std::uninitialized_copy(items.begin(), items.end(), stored);
        return {stored, items.size()};
    }

private:
    template <class Item>
    Item* allocate(std::size_t count) {
        static_assert(std::is_trivially_destructible_v<Item>, "an arena runs no destructors");
        return std::pmr::polymorphic_allocator<Item>(memory_.get()).allocate(count);
    }

    // Held by pointer because the resource cannot be moved: a moved arena hands over the pointer,
    // and the records keep their addresses.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;
};

} // namespace zelk
