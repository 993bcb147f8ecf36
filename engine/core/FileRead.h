// Reading the game's files: one way in for every file the game reads, so a file that is not
// what its name claims (a FIFO, a device, a folder, a file in /proc, a huge file) is refused
// with a reason instead of hanging the game, flooding its memory or reading as empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace engine {

/// The largest file of one kind the game reads, in bytes, and the kind's name (plural) for
/// messages.
/// The figures are written down in docs/data-format.md; each is many times what the game's own
/// files of that kind hold today.
struct FileLimit {
    const char* kind;
    std::uintmax_t bytes;
};

namespace file_limits {
inline constexpr FileLimit kData{"data files", std::uintmax_t{1} << 20};
inline constexpr FileLimit kScene{"scenes", std::uintmax_t{1} << 20};
inline constexpr FileLimit kTemplate{"templates", std::uintmax_t{1} << 20};
inline constexpr FileLimit kAnimation{"animations", std::uintmax_t{1} << 20};
inline constexpr FileLimit kManifest{"asset manifests", std::uintmax_t{1} << 20};
inline constexpr FileLimit kVoiceLines{"voice-line tables", std::uintmax_t{1} << 20};
inline constexpr FileLimit kScript{"scripts", std::uintmax_t{1} << 20};
inline constexpr FileLimit kPicture{"pictures", std::uintmax_t{16} << 20};
/// A sound is read whole only when it is compressed; a WAV is streamed as it plays.
inline constexpr FileLimit kSound{"sounds", std::uintmax_t{32} << 20};
inline constexpr FileLimit kReplay{"replays", std::uintmax_t{4} << 20};
inline constexpr FileLimit kFilm{"films", std::uintmax_t{1} << 30};
} // namespace file_limits

/// Reads the whole of `file` into `text`. False, with `why` giving the reason (without the
/// file's name), when the file is missing, is not a regular file, is larger than the limit
/// (refused before a byte is read), or cannot be read to its end: a read error is never
/// taken for the end of the file. The file is opened without blocking, so a FIFO in its place
/// is refused at once rather than waited on.
bool readWholeFile(const std::filesystem::path& file, const FileLimit& limit, std::string& text,
                   std::string& why);

/// The same, with the file's name leading the reason: "<file>: <why>".
bool readWholeFileNamed(const std::filesystem::path& file, const FileLimit& limit,
                        std::string& text, std::string& error);

/// Opens `file` for reading in pieces (a sound streamed as it plays, a picture's header before
/// its bytes), after the same checks as readWholeFile; null with `why` when refused. The stream
/// reports a read error as a failed read, never as the end of the file.
std::unique_ptr<std::istream> openInputFile(const std::filesystem::path& file,
                                            const FileLimit& limit, std::string& why);

/// Whether `file` may be read: it exists, is a regular file and is within the limit. For files
/// handed to a library that opens them itself (the film); false with `why` otherwise.
bool checkInputFile(const std::filesystem::path& file, const FileLimit& limit, std::string& why);

} // namespace engine
