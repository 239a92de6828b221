#pragma once

#include "backend/vm.hpp"
#include "frontend/compiler.hpp"
#include "frontend/lexer.hpp"
#include "frontend/parser.hpp"
#include "main/reports.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zelk {

/// The stages, set up for Zelk. The file runner and the REPL each make one and keep it.
struct Toolchain {
    Toolchain();

    Lexer tokenizer = newLexer();
    Parser parser = newParser();
    Compiler compiler = newCompiler(true);
    ZelkVM vm = newZelkVM();

    /// Lexes, parses and compiles. A source without declarations gives no chunk.
    std::optional<Chunk> compile(std::string source, std::string_view file);

    /// Does some work with the stages. If one of them refuses its input, returns the report.
    template <class Work>
    std::optional<Report> attempt(Work work) const {
        try {
            work();
            return std::nullopt;
        } catch (const LexingError& error) {
            return locatedReport(error, tokenizer);
        } catch (const ParseError& error) {
            return locatedReport(error, tokenizer);
        } catch (const CompileError& error) {
            return locatedReport(error, tokenizer);
        } catch (const SerializationError& error) {
            return serializationReport(error);
        }
    }
};

} // namespace zelk
