#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::test {

inline constexpr bool isSanitized = ZELK_SANITIZED;

struct Case {
    std::string input;
    std::string expected;
};

/// Checks a table of inputs against what `describe` makes of each.
template <class Describe>
void expectCases(Describe describe, std::initializer_list<Case> cases) {
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(describe(input), expected) << "for the input: " << input.substr(0, 300);
    }
}

/// The error that `action` throws, if it throws one.
template <class Error, class Action>
std::optional<Error> thrownBy(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

inline std::string repeat(std::string_view text, std::size_t count) {
    std::string result;
    result.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

} // namespace zelk::test
