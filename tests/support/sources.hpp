#pragma once

#include "support/cases.hpp"
#include "util/text.hpp"

// Pieces of source text that are too long to write out.

namespace zelk::test {

/// "a1, a2, a3", with `suffix` after each name.
inline std::string numbered(std::string_view suffix, int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        list += concat(i == 1 ? "a" : ", a", std::to_string(i), suffix);
    }
    return list;
}

/// Statements that compile to exactly `size` bytes: `0;` takes five and `nil;` two.
inline std::string codeOfSize(std::size_t size) {
    std::string source;
    for (; size % 5 != 0; size -= 2) {
        source += "nil;";
    }
    return source + repeat("0;", size / 5);
}

/// A declaration in which jumps push each other into their long form, one loop in each round.
///
/// The inner loops start four bytes apart, the last one `margin` bytes before position 65,536, and
/// the first `break` only just fits. With no margin, the twelve `continue`s of the last loop are
/// long. That makes four more `break`s long, and those push the loop before it over the limit.
inline std::string cascade(std::size_t loops, std::size_t margin) {
    const std::size_t breaks = 4 * loops + 4;
    const std::size_t firstBreak = 39 * loops + 10;
    const std::size_t firstLoop = 65536 - 4 * (loops - 1) - margin;
    return "while (false) {" + codeOfSize(firstBreak - 4) + repeat("break;", breaks) +
           codeOfSize(firstLoop - firstBreak - 3 * breaks) + repeat("while (true) {", loops) +
           repeat(repeat("continue;", 12) + "}", loops) + "}";
}

} // namespace zelk::test
