#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

// The program's allocator: `malloc`, but with large blocks in huge pages.
//
// On a large input, the page faults of touching fresh memory cost more than lexing, parsing and
// compiling together. A huge page takes one fault where ordinary pages take 512. Asking for them
// here serves the source, the tokens, the tree and the code alike, and no stage need know.

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

void* allocate(std::size_t size, std::size_t alignment) {
    const bool isLarge = size >= hugePage / 2;
    if (isLarge) {
        size = std::max(size, hugePage);
        alignment = hugePage;
    }
    void* block = nullptr;
    if (posix_memalign(&block, std::max(alignment, alignof(std::max_align_t)), size) != 0) {
        throw std::bad_alloc();
    }
    if (isLarge) {
        madvise(block, size, MADV_HUGEPAGE); // Only advice: the block is good without it.
    }
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size, 1);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

void operator delete(void* block, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
    std::free(block);
}
