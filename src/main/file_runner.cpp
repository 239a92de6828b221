#include "main/file_runner.hpp"

#include "main/toolchain.hpp"

namespace zelk {

bool runFile(const std::string& path) {
    Toolchain toolchain;
    std::optional<Report> report;
    try {
        report = toolchain.attempt([&] {
            // One byte more than the lexer takes is enough for it to refuse a source of any size.
            if (const auto chunk =
                    toolchain.compile(readFile(path, TokenList::maxSourceSize + 1), path)) {
                toolchain.vm.run(*chunk);
            }
        });
    } catch (const IOError& error) {
        report = readFailureReport(path, error);
    } catch (const std::system_error& error) {
        report = readFailureReport(path, error);
    }
    if (report) {
        print(*report);
    }
    return !report;
}

} // namespace zelk
