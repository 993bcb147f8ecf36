#include "engine/core/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool writeWholeFile(const std::string& file, const std::string& bytes, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    // Data may sit in the stream's buffer until the flush, and on some file systems until
    // the close: each of them can be where the disk turns out to be full.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool flushed = written && std::fflush(out) == 0;
    const int reason = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write " + file + ": " + std::strerror(written && flushed ? errno : reason);
        return false;
    }
    return true;
}

} // namespace engine
