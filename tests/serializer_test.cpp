/*
 * Checks the bytecode format from both sides: compiled chunks are dumped and their bytes compared,
 * and hand-built images are loaded to see what is accepted or refused. An image starts with a
 * 13-byte marker, three version bytes, a branch length byte and the branch, then 40 bytes of
 * commit hash, 8 of date and 32 of file hash. Line, constant and code sections follow. The file
 * tests require that a whole file remains after a refused dump or a signal.
 */
#include "main/reports.hpp"
#include "support/cases.hpp"
#include "support/process.hpp"
#include "support/stages.hpp"
#include "util/file.hpp"
#include "util/serializer.hpp"

#include <gmock/gmock.h>

#include <fcntl.h>

#include <csignal>
#include <ctime>

namespace zelk::test {
namespace {

using Image = Serializer::Image;

/// An image as another build might have written it, with the given sections after its header.
Image foreignImage(std::string_view sections) {
    // The zero is the branch length, so the branch is empty and the sections start at byte 97. It
    // is appended separately because a literal converted to std::string ends at its first zero.
    // The eight FF bytes are the date -1, and the mixed-case hash shows that loading turns it to
    // lower case.
    const std::string header = "ZELK_BYTECODE\x09\x08\x07" + std::string(1, '\0') +
                               repeat("aB", 20) + repeat("\xFF", 8) + repeat("\x0A", 32);
    Image image(header.begin(), header.end());
    std::ranges::copy(fromHex(sections), std::back_inserter(image));
    return image;
}

std::string refusal(std::span<const std::uint8_t> image) {
    const auto error = thrownBy<SerializationError>([&] { newSerializer().loadBytes(image); });
    return error ? error->message() : "loaded";
}

TEST(Serializer, WritesTheLayoutAndReadsItBack) {
    const Chunk chunk = compiled("var x = 1;");
    const std::time_t before = std::time(nullptr);
    const Image image = newSerializer().dumpBytes(chunk, "abc", "test");

    EXPECT_EQ(std::string(image.begin(), image.begin() + 13), "ZELK_BYTECODE");
    EXPECT_EQ(toHex(std::span(image).subspan(13, 3)), "00 04 00");
    // Without its branch the header takes 97 bytes, and image[16] adds the branch length. The line
    // count 2 takes four bytes and its entries three each. The constants' size 8 takes four bytes,
    // the code's size 9 only three, and numbers are stored low byte first.
    EXPECT_EQ(
        toHex(std::span(image).subspan(97U + image[16])),
        toHex(fromHex("02 00 00 00, 01 00 00, 09 00 00, 08 00 00 00, 01 00 00 00 00 00 00 00, "
                      "09 00 00, 00 00 00 00 15 00 00 00 27")));

    const Serialized loaded = newSerializer().loadBytes(image);
    EXPECT_EQ(loaded.chunk, chunk);
    // This is the SHA-256 of "abc", the source text given to the dump.
    EXPECT_EQ(loaded.fileHash, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_THAT(loaded.commitHash, testing::MatchesRegex("[0-9a-f]{40}"));
    EXPECT_NE(loaded.zelkBranch, "");
    EXPECT_GE(loaded.compileDate, before);
    EXPECT_LE(loaded.compileDate, std::time(nullptr));
}

TEST(Serializer, TakesAForeignHeaderAsItIs) {
    // The code section claims one byte, 27, so the two EE bytes after it are left unread.
    const Serialized loaded = newSerializer().loadBytes(
        foreignImage("01 00 00 00, FF FF FF, 00 00 00 00, 01 00 00, 27, EE EE"));
    EXPECT_THAT(loaded.zelkVer, testing::FieldsAre(9, 8, 7));
    EXPECT_EQ(loaded.zelkBranch, "");
    EXPECT_EQ(loaded.commitHash, repeat("ab", 20));
    EXPECT_EQ(loaded.compileDate, -1);
    EXPECT_EQ(loaded.fileHash, repeat("0a", 32));
    EXPECT_THAT(loaded.chunk.lines, testing::ElementsAre(16777215));
    EXPECT_EQ(toHex(loaded.chunk.code), "27");
}

TEST(Serializer, RefusesDamagedImages) {
    Image image = newSerializer().dumpBytes(compiled("var x = 1;"), "", "test");
    for (std::size_t size = 0; size < image.size(); ++size) {
        EXPECT_EQ(refusal(std::span(image).first(size)), "truncated bytecode stream") << size;
    }
    // Three times this count wraps round to 2 in 32 bits.
    EXPECT_EQ(refusal(foreignImage("56 55 55 55" + repeat("00", 16))), "truncated bytecode stream");
    // With no lines, the constants claim 4294967295 bytes while three remain.
    EXPECT_EQ(refusal(foreignImage("00 00 00 00, FF FF FF FF, 00 00 00")),
              "truncated bytecode stream");
    // Thirteen bytes hold the marker alone, so a damaged marker must be noticed before the missing
    // version. The loop above covers the same length with an intact marker, which counts as
    // truncated.
    image[12] = 'e';
    EXPECT_EQ(refusal(std::span(image).first(13)), "malformed bytecode marker");
}

TEST(Serializer, AChunkThatIsTooLargeLeavesTheOldFileWhole) {
    const ScratchDirectory directory;
    const std::string path = directory / "test.zbc";
    Serializer serializer = newSerializer();
    Chunk largest = newChunk(true);
    // The largest number that fits in three bytes is 16777215, so this chunk is at the limit. The
    // two below each pass it by one, in code size and in line number.
    largest.code.resize(16777215);
    largest.lines = {16777215, 16777215};
    serializer.dumpFile(largest, "", "source", path);

    Chunk tooMuchCode = largest;
    tooMuchCode.code.push_back(0);
    Chunk tooManyLines = newChunk(true);
    tooManyLines.write(0, 16777216);
    for (const Chunk* chunk : {&tooMuchCode, &tooManyLines}) {
        const auto error =
            thrownBy<SerializationError>([&] { serializer.dumpFile(*chunk, "", "source", path); });
        EXPECT_EQ(error.value().message(), "chunk is too large for a bytecode file");
        EXPECT_EQ(error.value().file, "source");
    }
    // Both refused dumps named this same path, so the size check must come before the old contents
    // are touched.
    EXPECT_TRUE(serializer.loadFile(path).chunk == largest);
}

TEST(Serializer, AFileThatFailsIsAnInputOutputError) {
    Serializer serializer = newSerializer();
    // The text is copied because the temporary optional that owns the error dies with this
    // expression.
    const auto failure = [](auto action) {
        return std::string(thrownBy<IOError>(action).value().what());
    };
    EXPECT_EQ(failure([&] { serializer.loadFile("/no/file"); }), "cannot open: /no/file");
    EXPECT_EQ(failure([&] { serializer.dumpFile({}, "", "", "/no/file"); }),
              "cannot open: /no/file");
}

TEST(Serializer, ASignalDuringAWriteLeavesNoOtherFile) {
    const ScratchDirectory directory;
    const auto writeUnder = [&](int signal) {
        // The kernel sends the signal as soon as a file is created in the directory.
        const int watched = open(directory.path().c_str(), O_RDONLY);
        // EXPECT_EXIT runs this in a child process, so the default action and the watch don't
        // reach the test runner. The signal must be chosen before the watch is armed, or a
        // creation could be announced by SIGIO.
        std::signal(signal, SIG_DFL);
        fcntl(watched, F_SETSIG, signal);
        fcntl(watched, F_NOTIFY, DN_CREATE);
        newSerializer().dumpFile(compiled("1;"), "", "", directory / "a.zbc");
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // The child must die by the signal and still leave a complete file, so the signal may take
        // effect only once the write is finished.
        EXPECT_EXIT(writeUnder(signal), testing::KilledBySignal(signal), "");
        EXPECT_EQ(run(directory, "ls").out, "a.zbc\n");
        EXPECT_EQ(newSerializer().loadFile(directory / "a.zbc").chunk, compiled("1;"));
    }
}

TEST(Serializer, AnErrorHasItsReport) {
    const auto error = thrownBy<SerializationError>([] { newSerializer().loadBytes({}); });
    EXPECT_EQ(serializationReport(error.value()).err,
              "\33[31mA fatal error occurred while (de-)serializing\33[33m''\33[32m: "
              "truncated bytecode stream\33[0m\n");
}

} // namespace
} // namespace zelk::test
