#pragma once

#include <string>
#include <string_view>

// Text is bytes, and the character classes are those of ASCII whatever the locale is: the line
// editor changes the locale, so <cctype> would make the REPL and a file run disagree.

namespace zelk {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isAlphaNumeric(char c) {
    return isLetter(c) || isDigit(c);
}

constexpr bool isWordCharacter(char c) {
    return isAlphaNumeric(c) || c == '_';
}

constexpr bool isPrintable(char c) {
    return c >= ' ' && c <= '~';
}

constexpr char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string toLowerCase(std::string text) {
    for (char& c : text) {
        c = toLower(c);
    }
    return text;
}

/// The value of a digit in any base up to 36. Any other byte gets a value too large for them all.
constexpr unsigned digitValue(char c) {
    if (isDigit(c)) {
        return static_cast<unsigned>(c - '0');
    }
    return isLetter(c) ? static_cast<unsigned>(toLower(c) - 'a' + 10) : 36;
}

/// A byte as two upper-case hexadecimal digits.
inline std::string hexDigits(unsigned char byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {digits[byte / 16], digits[byte % 16]};
}

/// Joins strings, string views and single characters.
template <class... Pieces>
std::string concat(const Pieces&... pieces) {
    std::string text;
    ((text += pieces), ...);
    return text;
}

} // namespace zelk
