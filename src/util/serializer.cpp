/*
 * Turns a chunk into a byte image and back. Writing appends the headers, the line data, the
 * constants and the code; reading consumes a shrinking view in that same order, so the two halves
 * must change together. Each section after the headers begins with its size. An unfit chunk or
 * image ends in `error`, which attaches whatever name the current call has left in `filename_`.
 */
#include "util/serializer.hpp"

#include "build_info.hpp"
#include "util/file.hpp"
#include "util/text.hpp"

#include <sha2.h>

#include <ctime>

namespace zelk {
namespace {

constexpr std::string_view magic = "ZELK_BYTECODE";
constexpr std::size_t commitHashSize = 40;

// The branch's length is stored in one byte. The commit hash has no stored length, so the reader
// relies on exactly 40 bytes.
static_assert(build::branch.size() <= UINT8_MAX && build::commitHash.size() == commitHashSize);

std::span<const std::uint8_t> toBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string bytesToString(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

void extend(Serializer::Image& image, std::span<const std::uint8_t> bytes) {
    image.insert(image.end(), bytes.begin(), bytes.end());
}

Bytes<SHA256_DIGEST_LENGTH> sha256(std::span<const std::uint8_t> bytes) {
    Bytes<SHA256_DIGEST_LENGTH> digest{};
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, bytes.data(), bytes.size());
    SHA256Final(digest.data(), &context);
    return digest;
}

std::string toLowerHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += toLowerCase(hexDigits(byte));
    }
    return text;
}

} // namespace

Serializer::Image Serializer::dumpBytes(const Chunk& chunk, std::string_view file,
                                        std::string_view filename) {
    // Set before anything is written, so that an error in a later section can name this source.
    filename_ = filename;
    Image image;
    writeHeaders(image, file);
    writeLineData(image, chunk);
    writeConstants(image, chunk);
    writeCode(image, chunk);
    return image;
}

Serializer::Image Serializer::dumpFile(const Chunk& chunk, std::string_view file,
                                       std::string_view filename, const std::string& dest) {
    const std::string stored = replaceFile(dest, dumpBytes(chunk, file, filename));
    return {stored.begin(), stored.end()};
}

void Serializer::writeHeaders(Image& image, std::string_view file) {
    extend(image, toBytes(magic));
    extend(image, build::version);
    extend(image, pack<1>(build::branch.size()));
    extend(image, toBytes(build::branch));
    extend(image, toBytes(build::commitHash));
    extend(image, toLong(static_cast<std::uint64_t>(std::time(nullptr))));
    extend(image, sha256(toBytes(file)));
}

void Serializer::writeLineData(Image& image, const Chunk& chunk) const {
    // Counts entries, not bytes: two entries are written as 02 00 00 00 and then six bytes.
    writeNumber<4>(image, chunk.lines.size());
    for (const std::int64_t entry : chunk.lines) {
        // A negative entry turns into a huge unsigned number, which `writeNumber` refuses.
        writeNumber<3>(image, static_cast<std::uint64_t>(entry));
    }
}

void Serializer::writeConstants(Image& image, const Chunk& chunk) const {
    writeNumber<4>(image, chunk.consts.size());
    extend(image, chunk.consts);
}

void Serializer::writeCode(Image& image, const Chunk& chunk) const {
    writeNumber<3>(image, chunk.code.size());
    extend(image, chunk.code);
}

template <std::size_t width>
void Serializer::writeNumber(Image& image, std::uint64_t value) const {
    const Bytes<width> bytes = pack<width>(value);
    // `pack` drops the high bytes, so a value that does not fit comes back changed: at a width of
    // 3, 0x1000000 returns as 0.
    if (unpack<width>(bytes) != value) {
        error("chunk is too large for a bytecode file");
    }
    extend(image, bytes);
}

Serialized Serializer::loadBytes(std::span<const std::uint8_t> stream) {
    // Drops the name that an earlier dump left behind, since an error in reading has no source to
    // name.
    filename_.clear();
    Serialized serialized;
    readHeaders(stream, serialized);
    readLineData(stream, serialized.chunk);
    readConstants(stream, serialized.chunk);
    readCode(stream, serialized.chunk);
    return serialized;
}

Serialized Serializer::loadFile(const std::string& src) {
    // The temporary string lives until the whole expression ends, by which time `loadBytes` has
    // copied what it keeps.
    return loadBytes(toBytes(readRegularFile(src)));
}

void Serializer::readHeaders(Stream& stream, Serialized& serialized) const {
    if (bytesToString(take(stream, magic.size())) != magic) {
        error("malformed bytecode marker");
    }
    const Stream version = take(stream, build::version.size());
    serialized.zelkVer = {version[0], version[1], version[2]};
    // The inner read runs first and moves `stream` past the length byte, so `take` starts at the
    // name itself.
    serialized.zelkBranch = bytesToString(take(stream, readNumber<1>(stream)));
    serialized.commitHash = toLowerCase(bytesToString(take(stream, commitHashSize)));
    serialized.compileDate = static_cast<std::int64_t>(readNumber<8>(stream));
    serialized.fileHash = toLowerHex(take(stream, SHA256_DIGEST_LENGTH));
}

void Serializer::readLineData(Stream& stream, Chunk& chunk) const {
    // A count of 2 takes six bytes at once, and the loop cuts them into threes until none are
    // left. The product cannot overflow, as a four-byte count times 3 fits easily in 64 bits.
    for (Stream entries = take(stream, 3 * readNumber<4>(stream)); !entries.empty();) {
        chunk.lines.push_back(static_cast<std::int64_t>(readNumber<3>(entries)));
    }
}

void Serializer::readConstants(Stream& stream, Chunk& chunk) const {
    // This count is in bytes; the constants are copied without being interpreted.
    extend(chunk.consts, take(stream, readNumber<4>(stream)));
}

void Serializer::readCode(Stream& stream, Chunk& chunk) const {
    const std::uint64_t size = readNumber<3>(stream);
    extend(chunk.code, take(stream, size));
    if (chunk.code.size() != size) { // Only if the chunk was not empty to begin with.
        error("corrupted bytecode stream: the code does not have its declared length");
    }
}

template <std::size_t width>
std::uint64_t Serializer::readNumber(Stream& stream) const {
    return unpack<width>(take(stream, width).template first<width>());
}

/// Every read comes through here, so no length is believed before its bytes are seen to exist.
Serializer::Stream Serializer::take(Stream& stream, std::uint64_t count) const {
    // Checked before the cut, because `first` and `subspan` have undefined behaviour past the end.
    if (count > stream.size()) {
        error("truncated bytecode stream");
    }
    const Stream taken = stream.first(count);
    stream = stream.subspan(count);
    return taken;
}

void Serializer::error(std::string_view message) const {
    SerializationError failure{std::string(message)};
    failure.file = filename_;
    throw failure;
}

} // namespace zelk
