#pragma once

#include "frontend/lexer.hpp"
#include "frontend/meta/errors.hpp"
#include "util/file.hpp"
#include "util/serializer.hpp"

#include <string>
#include <string_view>
#include <system_error>

namespace zelk {

/// Whole lines for the user: first those for standard error, then those for standard output.
/// Where that stream is a terminal, the control bytes of a source or a path are spelled out.
struct Report {
    std::string err = {};
    std::string out = {};
};

void print(const Report& report);

/// An error with its source line and a row of carets. The lexer must still hold the input.
Report locatedReport(const LexingError& error, const Lexer& lexer);
Report locatedReport(const ParseError& error, const Lexer& lexer);
Report locatedReport(const CompileError& error, const Lexer& lexer);

Report serializationReport(const SerializationError& error);

Report readFailureReport(std::string_view path, const IOError& error);
Report readFailureReport(std::string_view path, const std::system_error& error);

Report unhandledReport(std::string_view message, std::string_view typeName);

} // namespace zelk
