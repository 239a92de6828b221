// Arbitrary bytes through the bytecode reader, and what it accepts through the machine.

#include "backend/vm.hpp"
#include "util/serializer.hpp"

namespace {

using namespace zelk;

/// Whether the code is sure to end soon: wherever a jump may land, no instruction goes back, stays
/// where it is, or asks for a huge heap.
bool endsSoon(const std::vector<std::uint8_t>& code) {
    const auto byte = [&](std::size_t at) { return at < code.size() ? code[at] : 0; };
    for (std::size_t at = 0; at < code.size(); ++at) {
        using enum OpCode;
        const OpCode op{code[at]};
        if (op == Jump || op == LongJump || op == JumpBackwards || op == LongJumpBackwards ||
            (op >= JumpForwards && op <= LongJumpForwards && byte(at + 1) == 0) ||
            (op == StoreHeap && byte(at + 3) != 0)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Chunk chunk = newSerializer().loadBytes({data, size}).chunk;
        if (endsSoon(chunk.code)) {
            newZelkVM().run(chunk);
        }
    } catch (const SerializationError&) {
    } catch (const RuntimeFault&) {
    }
    return 0;
}
