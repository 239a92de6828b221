#pragma once

#include "frontend/meta/token_list.hpp"
#include "util/exception.hpp"

#include <cstdint>
#include <memory>
#include <string>

// The errors of the front end. Each owns what it points at, so it can be kept for any time.

namespace zelk {

struct Declaration;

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

struct CompileError : ZelkException {
    using ZelkException::ZelkException;

    /// The top-level declaration that was being compiled. It keeps its whole tree alive.
    std::shared_ptr<const Declaration> node;
    Token token; ///< The token of `node`.
    std::string file;
    std::string module;
};

} // namespace zelk
