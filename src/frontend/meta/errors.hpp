#pragma once

#include "frontend/meta/token_list.hpp"
#include "util/exception.hpp"

#include <cstdint>
#include <memory>
#include <string>

// The errors of the front end. Each owns what it points at, so it can be kept for any time.

namespace zelk {

struct LexingError : ZelkException {
    using ZelkException::ZelkException;

    std::string file;
    std::string lexeme; ///< The byte at the lexer's cursor; empty at the end of the input.
    std::int64_t line = 0;
};

struct ParseError : ZelkException {
    using ZelkException::ZelkException;

    std::string file;
    /// The token consumed last; the final `EndOfFile` if none was, or if the cursor stands on it.
    Token token;
    std::shared_ptr<const TokenList> tokens; ///< Holds the text of `token`.
};

} // namespace zelk
