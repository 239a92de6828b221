#pragma once

namespace zelk {

/// Reads, compiles and runs one input after another, until the user quits.
void repl();

} // namespace zelk
