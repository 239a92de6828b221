#pragma once

#include <string>

namespace zelk {

/// Runs a source file. Returns false if it had to report an error instead.
bool runFile(const std::string& path);

} // namespace zelk
