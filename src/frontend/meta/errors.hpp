#pragma once

#include "util/exception.hpp"

#include <cstdint>
#include <string>

// The errors of the front end. Each owns what it points at, so it can be kept for any time.

namespace zelk {

struct LexingError : ZelkException {
    using ZelkException::ZelkException;

    std::string file;
    std::string lexeme; ///< The byte at the lexer's cursor; empty at the end of the input.
    std::int64_t line = 0;
};

} // namespace zelk
