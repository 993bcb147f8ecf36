// Every file the game reads comes through one reader, which must refuse what is not a plain
// file of a sane size without waiting on it, reading it or taking a read error for its end.
#include "engine/core/FileRead.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::FileLimit;

constexpr FileLimit kSmall{"test files", 16};

TEST(FileRead, FilesThatAreNotPlainFilesOfASaneSizeAreRefusedWithTheReason) {
    testing_support::TempFolder dir;
    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = dir.path() / "large";
    std::ofstream(large) << std::string(kSmall.bytes + 1, 'x');
    const struct {
        fs::path file;
        const char* why;
    } cases[] = {
        {fifo, "not a regular file"}, // a blocking open would wait for a writer for ever
        {"/dev/zero", "not a regular file"},
        {dir.path(), "a folder, not a file"},
        {dir.path() / "missing", "cannot open the file: No such file or directory"},
        {large, "larger than 16 bytes, the limit for test files"},
        // A regular file whose reads fail: never an empty file.
        {"/proc/self/mem", "cannot be read: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string text = "left over";
        std::string why;
        EXPECT_FALSE(engine::readWholeFile(c.file, kSmall, text, why));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(text.empty());
        if (c.file != "/proc/self/mem") {
            std::string streamWhy;
            EXPECT_EQ(engine::openInputFile(c.file, kSmall, streamWhy), nullptr);
            EXPECT_EQ(streamWhy, c.why);
        }
    }
    std::string error;
    EXPECT_FALSE(engine::readWholeFileNamed(large, kSmall, error, error));
    EXPECT_EQ(error.rfind(large.string() + ": larger than", 0), 0u) << error;
}

TEST(FileRead, AFileThatClaimsNoSizeIsReadToItsEndWithinTheLimit) {
    // Files in /proc say they hold 0 bytes and still have text.
    std::string text;
    std::string why;
    ASSERT_TRUE(engine::readWholeFile("/proc/self/status", {"status", 1 << 20}, text, why)) << why;
    EXPECT_NE(text.find("Name:"), std::string::npos);
    EXPECT_FALSE(engine::readWholeFile("/proc/self/status", kSmall, text, why));
    EXPECT_EQ(why, "larger than 16 bytes, the limit for test files");
}

TEST(FileRead, AStreamReadsSeeksAndTellsLikeAFileStream) {
    testing_support::TempFolder dir;
    const fs::path file = dir.path() / "f";
    std::ofstream(file, std::ios::binary) << "0123456789";
    std::string why;
    const auto in = engine::openInputFile(file, kSmall, why);
    ASSERT_NE(in, nullptr) << why;
    char four[4] = {};
    in->read(four, 4);
    EXPECT_EQ(std::string(four, 4), "0123");
    EXPECT_EQ(in->tellg(), 4);
    in->seekg(0, std::ios::end);
    EXPECT_EQ(in->tellg(), 10);
    in->seekg(7);
    in->read(four, 4);
    EXPECT_EQ(in->gcount(), 3);
    EXPECT_TRUE(in->eof());
    EXPECT_FALSE(in->bad());
    in->clear();
    in->seekg(-2, std::ios::cur);
    EXPECT_EQ(in->get(), '8');
}

} // namespace
