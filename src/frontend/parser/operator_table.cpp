/*
 * Sorts the operators that an input declares into precedence classes by their spelling alone.
 * Registration stores the class and marks the first byte of the lexeme, and lookups test that byte
 * before they hash anything.
 */
#include "frontend/parser/operator_table.hpp"

namespace zelk {
namespace {

/// The first rule that holds decides: "+=" is an assignment, though it begins like an addition.
Precedence classify(std::string_view lexeme) {
    // Reads the first character, so the lexeme must not be empty. addOperator sees to that.
    const auto beginsWithOneOf = [lexeme](std::string_view characters) {
        return characters.find(lexeme.front()) != std::string_view::npos;
    };
    // Has to come first: "->" begins with '-' and would otherwise count as an addition.
    if (lexeme.ends_with("->") || lexeme.ends_with("~>") || lexeme.ends_with("=>")) {
        return Precedence::Arrow;
    }
    // The excluded first characters keep comparisons out: "<=" and "==" end in '=' too, but fall
    // through to Compare below.
    if (lexeme.ends_with('=') && !beginsWithOneOf("<>!?~=")) {
        return Precedence::Assign;
    }
    // Has to come before the multiplications, which would claim "**" for its first '*'.
    if (beginsWithOneOf("$") || lexeme == "**") {
        return Precedence::Power;
    }
    if (beginsWithOneOf("*%/\\")) {
        return Precedence::Multiplication;
    }
    if (beginsWithOneOf("+-|~")) {
        return Precedence::Addition;
    }
    if (beginsWithOneOf("<>=!")) {
        return Precedence::Compare;
    }
    if (lexeme == "and") {
        return Precedence::And;
    }
    // `None` matches no binary level, so a word such as "not" can be declared but works only as a
    // prefix.
    return lexeme == "or" ? Precedence::Or : Precedence::None;
}

} // namespace

void OperatorTable::addOperator(std::string_view lexeme) {
    if (!lexeme.empty()) {
        // Declaring an operator again changes nothing, as the same spelling always gives the same
        // class.
        precedence_.try_emplace(lexeme, classify(lexeme));
        // The cast keeps bytes from 0x80 up from turning into negative indexes where char is
        // signed.
        firstBytes_.set(static_cast<unsigned char>(lexeme.front()));
    }
}

Precedence OperatorTable::getPrecedence(std::string_view lexeme) const {
    const auto entry = mayContain(lexeme) ? precedence_.find(lexeme) : precedence_.end();
    return entry == precedence_.end() ? Precedence::Arrow : entry->second;
}

} // namespace zelk
