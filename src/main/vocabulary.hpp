#pragma once

#include "frontend/lexer.hpp"

namespace zelk {

/// Teaches a lexer Zelk's punctuation, keywords and operator characters.
void fillSymbolTable(Lexer& lexer);

} // namespace zelk
