/*
 * Keeps the chunk's line table run-length encoded and its constants addressable by offset.
 */
#include "frontend/meta/bytecode.hpp"

#include "util/exception.hpp"

namespace zelk {

void Chunk::countBytes(std::size_t count, std::int64_t line) {
    if (line < 1) {
        throw RuntimeFault("line must be greater than zero");
    }
    if (count == 0) {
        return;
    }
    if (lines.empty() || lines[lines.size() - 2] != line) {
        lines.insert(lines.end(), {line, 0});
    }
    lines.back() += static_cast<std::int64_t>(count);
}

Bytes<3> Chunk::writeConstant(std::span<const std::uint8_t> bytes) {
    const Bytes<3> offset = toTriple(consts.size());
    consts.insert(consts.end(), bytes.begin(), bytes.end());
    return offset;
}

} // namespace zelk
