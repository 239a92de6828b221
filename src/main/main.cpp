/*
 * Runs the file named by the first argument, or the REPL without one, and turns exceptions that
 * escape into a report and a failing exit status.
 */
#include "main/editor/keyboard.hpp"
#include "main/editor/terminal.hpp"
#include "main/file_runner.hpp"
#include "main/repl.hpp"
#include "main/reports.hpp"

#include <csignal>
#include <cstdlib>
#include <new>

namespace zelk {
namespace {

// `_Exit` runs no destructors, so the terminal must get its settings back here first.
void ctrlCHandler(int /*signal*/) {
    restoreTerminal();
    std::_Exit(EXIT_SUCCESS);
}

int unhandled(std::string_view message, std::string_view typeName) {
    print(unhandledReport(message, typeName));
    return EXIT_FAILURE;
}

} // namespace
} // namespace zelk

int main(int argc, char* argv[]) {
    using namespace zelk;
    std::signal(SIGINT, ctrlCHandler);
    std::signal(SIGXFSZ, SIG_IGN); // A write beyond the limit on file sizes fails like any other.
    try {
        if (argc > 1) {
            return runFile(argv[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
        }
        repl();
        return EXIT_SUCCESS;
    } catch (const RuntimeFault& error) {
        return unhandled(error.what(), "RuntimeFault");
    } catch (const EndOfInput& error) {
        return unhandled(error.what(), "EndOfInput");
    } catch (const IOError& error) {
        return unhandled(error.what(), "IOError");
    } catch (const std::bad_alloc&) {
        return unhandled("out of memory", "OutOfMemory");
    } catch (const std::exception& error) {
        return unhandled(error.what(), "InternalError");
    }
}
