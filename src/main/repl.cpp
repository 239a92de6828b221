/*
 * Takes one input after another from a line editor, compiles it, passes the result through its
 * serialized form and runs that. One toolchain and one serializer serve the whole session. A
 * report from `attempt` is printed and the loop goes on, while the end of input is thrown by
 * `read`, outside `attempt`, and leaves `repl`.
 */
#include "main/repl.hpp"

#include "main/colours.hpp"
#include "main/editor/line_editor.hpp"
#include "main/toolchain.hpp"
#include "util/text.hpp"

namespace zelk {
namespace {

void say(std::string_view shade, std::string_view text) {
    print({.out = concat(shade, text, colour::reset, "\n")});
}

std::unique_ptr<LineEditor> getLineEditor() {
    auto editor = newLineEditor();
    editor->prompt = "=> ";
    editor->populateDefaults();
    // The history lives inside the editor, and `read` stores inputs only once it is plugged in.
    editor->bindHistory(editor->plugHistory());
    return editor;
}

void homeKeyHandler(EditBuffer& buffer) {
    buffer.home();
}

void endKeyHandler(EditBuffer& buffer) {
    buffer.end();
}

/// What runs is not the compiler's chunk, but the one read back from its bytecode file.
void evaluate(const std::string& input, Toolchain& toolchain, Serializer& serializer) {
    if (const std::optional<Chunk> compiled = toolchain.compile(input, "stdin")) {
        const Serializer::Image stored =
            serializer.dumpFile(*compiled, input, "stdin", "stdin.zbc");
        toolchain.vm.run(serializer.loadBytes(stored).chunk);
    }
}

} // namespace

void repl() {
    say(colour::magenta, "Welcome into the zelk REPL!");
    bool keep = true;
    Toolchain toolchain;
    Serializer serializer = newSerializer();
    const auto editor = getLineEditor();

    // Called from within `read`, which then returns the empty text, so the loop goes straight back
    // to testing `keep`.
    const auto quitHandler = [&] {
        say(colour::green, "Goodbye!");
        editor->prompt.clear();
        keep = false;
    };
    editor->bindQuit(quitHandler);
    editor->bindKey("ctrl+a", homeKeyHandler);
    editor->bindKey("ctrl+e", endKeyHandler);

    while (keep) {
        const std::string input = editor->read();
        if (input.empty()) {
            continue;
        }
        if (const auto report =
                toolchain.attempt([&] { evaluate(input, toolchain, serializer); })) {
            print(*report);
        }
    }
}

} // namespace zelk
