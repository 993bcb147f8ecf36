#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define BB_POSIX_FILES 1
#else
#include <fstream>
#endif

namespace engine {

namespace {

std::string tooLarge(const FileLimit& limit) {
    return "larger than " + std::to_string(limit.bytes) + " bytes, the limit for " + limit.kind;
}

#if BB_POSIX_FILES

/// An open file descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

/// Opens without blocking (a FIFO's open would wait for a writer) and checks the file's kind
/// and size on the open file itself, so nothing can be swapped in between.
int openChecked(const std::filesystem::path& file, const FileLimit& limit, std::string& why) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        why = std::string("cannot open the file: ") + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        return -1;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit.bytes) {
        why = tooLarge(limit);
        return -1;
    }
    // Reads from a regular file never wait; the flag only mattered for the open.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd.release();
}

/// Reads up to `size` bytes, retrying interrupted reads; -1 on a read error.
long readSome(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

/// Reads a descriptor in pieces. A read error throws, which the stream turns into its bad
/// state: a caller sees a failed read, not the file's end.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        const long got = readSome(fd_.get(), buffer_, sizeof buffer_);
        if (got < 0) {
            throw std::runtime_error(std::strerror(errno));
        }
        setg(buffer_, buffer_, buffer_ + got);
        return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode /*which*/) override {
        if (dir == std::ios_base::cur) {
            // The descriptor stands past what is buffered and not yet taken.
            off -= static_cast<off_type>(egptr() - gptr());
        }
        const int whence = dir == std::ios_base::beg   ? SEEK_SET
                           : dir == std::ios_base::cur ? SEEK_CUR
                                                       : SEEK_END;
        const off_t at = ::lseek(fd_.get(), static_cast<off_t>(off), whence);
        setg(buffer_, buffer_, buffer_);
        return at < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(at));
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

  private:
    Descriptor fd_;
    char buffer_[16 * 1024];
};

class DescriptorStream : public std::istream {
  public:
    explicit DescriptorStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

  private:
    DescriptorBuffer buffer_;
};

#endif

} // namespace

#if BB_POSIX_FILES

bool readWholeFile(const std::filesystem::path& file, const FileLimit& limit, std::string& text,
                   std::string& why) {
    text.clear();
    Descriptor fd(openChecked(file, limit, why));
    if (fd.get() < 0) {
        return false;
    }
    struct stat info {};
    ::fstat(fd.get(), &info);
    text.reserve(static_cast<std::size_t>(info.st_size));
    // Files in /proc claim a size of 0 and still hold bytes, so the limit is kept while reading
    // too, and one byte past it is asked for to tell a full file from a larger one.
    char piece[64 * 1024];
    for (;;) {
        const long got = readSome(fd.get(), piece, sizeof piece);
        if (got < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            text.clear();
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (text.size() + static_cast<std::size_t>(got) > limit.bytes) {
            why = tooLarge(limit);
            text.clear();
            text.shrink_to_fit();
            return false;
        }
        text.append(piece, static_cast<std::size_t>(got));
    }
}

std::unique_ptr<std::istream> openInputFile(const std::filesystem::path& file,
                                            const FileLimit& limit, std::string& why) {
    const int fd = openChecked(file, limit, why);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<DescriptorStream>(fd);
}

bool checkInputFile(const std::filesystem::path& file, const FileLimit& limit, std::string& why) {
    Descriptor fd(openChecked(file, limit, why));
    return fd.get() >= 0;
}

#else

// Without POSIX calls: the kind and size are looked up by name before the file is opened.
bool checkInputFile(const std::filesystem::path& file, const FileLimit& limit, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec) {
        why = "cannot open the file: " + ec.message();
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = std::filesystem::is_directory(status) ? "a folder, not a file" : "not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > limit.bytes) {
        why = ec ? ec.message() : tooLarge(limit);
        return false;
    }
    return true;
}

std::unique_ptr<std::istream> openInputFile(const std::filesystem::path& file,
                                            const FileLimit& limit, std::string& why) {
    if (!checkInputFile(file, limit, why)) {
        return nullptr;
    }
    auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*in) {
        why = "cannot be opened";
        return nullptr;
    }
    return in;
}

bool readWholeFile(const std::filesystem::path& file, const FileLimit& limit, std::string& text,
                   std::string& why) {
    text.clear();
    auto in = openInputFile(file, limit, why);
    if (!in) {
        return false;
    }
    char piece[64 * 1024];
    while (*in) {
        in->read(piece, sizeof piece);
        const auto got = static_cast<std::size_t>(in->gcount());
        if (text.size() + got > limit.bytes) {
            why = tooLarge(limit);
            text.clear();
            return false;
        }
        text.append(piece, got);
    }
    if (in->bad()) {
        why = "cannot be read";
        text.clear();
        return false;
    }
    return true;
}

#endif

bool readWholeFileNamed(const std::filesystem::path& file, const FileLimit& limit,
                        std::string& text, std::string& error) {
    std::string why;
    if (readWholeFile(file, limit, text, why)) {
        return true;
    }
    error = file.string() + ": " + why;
    return false;
}

} // namespace engine
