// Source text through the lexer, the parser, the compiler, the located report and a bytecode image.

#include "main/toolchain.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    const std::string source(data, data + size);
    Toolchain toolchain;
    toolchain.attempt([&] {
        if (const std::optional<Chunk> chunk = toolchain.compile(source, "fuzz")) {
            Serializer serializer = newSerializer();
            if (serializer.loadBytes(serializer.dumpBytes(*chunk, source, "fuzz")).chunk !=
                *chunk) {
                std::abort();
            }
        }
    });
    return 0;
}
