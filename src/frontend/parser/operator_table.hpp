#pragma once

#include "util/hash.hpp"

#include <bitset>
#include <cstdint>
#include <string_view>

namespace zelk {

/// The classes of binary operators, loosest first. `Arrow` and `None` are only ever prefixes.
enum class Precedence : std::uint8_t {
    Arrow,
    Assign,
    Or,
    And,
    Compare,
    Addition,
    Multiplication,
    Power,
    None,
};

/// The operators that one input declares; the language has none of its own. The table keeps views
/// of the lexemes that it is given.
class OperatorTable {
public:
    /// Registers an operator, whose class follows from its spelling. The empty lexeme is ignored,
    /// or else the end of the input would read as an operator.
    void addOperator(std::string_view lexeme);

    bool contains(std::string_view lexeme) const {
        return mayContain(lexeme) && precedence_.contains(lexeme);
    }

    /// The class of an operator. Any other lexeme gets `Arrow`, which continues no expression.
    Precedence getPrecedence(std::string_view lexeme) const;

private:
    /// Rules out most lexemes without hashing them.
    bool mayContain(std::string_view lexeme) const {
        return !lexeme.empty() && firstBytes_[static_cast<unsigned char>(lexeme.front())];
    }

    HashMap<std::string_view, Precedence> precedence_;
    std::bitset<256> firstBytes_;
};

inline OperatorTable newOperatorTable() {
    return {};
}

} // namespace zelk
