#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

// Whole files in and out. Each call closes its file, however it ends.

namespace zelk {

/// A file could not be opened ("cannot open: PATH"), read or written ("errno: N `why`").
/// Any other failure of the operating system is a `std::system_error`.
struct IOError : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Reads a file or a pipe to its end, or until `limit` bytes are in.
std::string readFile(const std::string& path, std::size_t limit);

/// Reads as many bytes as the file has when it is opened, or fewer if it shrinks meanwhile.
std::string readRegularFile(const std::string& path);

/// Writes a new file and gives it the name `path`. Whatever had that name, a link for instance, is
/// never written to, and keeps the name if anything fails. Returns what was read back from the new
/// file before another process could replace it in turn.
std::string replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace zelk
