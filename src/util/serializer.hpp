#pragma once

#include "frontend/meta/bytecode.hpp"
#include "util/exception.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

struct SerializationError : ZelkException {
    using ZelkException::ZelkException;

    std::string file; ///< The name of the source being written; empty when reading.
};

/// What a bytecode file holds. The header's fields are handed back as they are, unchecked.
struct Serialized {
    struct Version {
        std::int64_t major = 0;
        std::int64_t minor = 0;
        std::int64_t patch = 0;
    };

    std::string fileHash; ///< The SHA-256 of the source text, in lowercase hexadecimal.
    Version zelkVer;
    std::string zelkBranch;
    std::string commitHash;
    std::int64_t compileDate = 0; ///< Seconds since the Unix epoch.
    Chunk chunk = newChunk(true);
};

/// Writes and reads bytecode files, whose layout docs/bytecode.md gives. A chunk or an image that
/// will not do is a `SerializationError`; a file that will not is an `IOError`.
class Serializer {
public:
    using Image = std::vector<std::uint8_t>;

    /// `file` is the source text, of which only a digest is stored, and `filename` is its name.
    Image dumpBytes(const Chunk& chunk, std::string_view file, std::string_view filename);
    /// Replaces `dest`, or leaves it as it was if anything fails. Returns the image as it was read
    /// back from the new file: by the time of a `loadFile`, `dest` may be another process's.
    Image dumpFile(const Chunk& chunk, std::string_view file, std::string_view filename,
                   const std::string& dest);

    Serialized loadBytes(std::span<const std::uint8_t> stream);
    Serialized loadFile(const std::string& src);

private:
    /// The part of an image that has not been read yet.
    using Stream = std::span<const std::uint8_t>;

    static void writeHeaders(Image& image, std::string_view file);
    void writeLineData(Image& image, const Chunk& chunk) const;
    void writeConstants(Image& image, const Chunk& chunk) const;
    void writeCode(Image& image, const Chunk& chunk) const;
    template <std::size_t width>
    void writeNumber(Image& image, std::uint64_t value) const;

    void readHeaders(Stream& stream, Serialized& serialized) const;
    void readLineData(Stream& stream, Chunk& chunk) const;
    void readConstants(Stream& stream, Chunk& chunk) const;
    void readCode(Stream& stream, Chunk& chunk) const;
    template <std::size_t width>
    std::uint64_t readNumber(Stream& stream) const;
    Stream take(Stream& stream, std::uint64_t count) const;

    [[noreturn]] void error(std::string_view message) const;

    std::string filename_;
};

inline Serializer newSerializer() {
    return {};
}

} // namespace zelk
