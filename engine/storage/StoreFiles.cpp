#include "engine/storage/StoreFiles.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine::storefiles {
namespace {

// Offsets in SQLite's file formats (both big-endian throughout).
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kPageSizeAt = 16;
// The header's "user version", which SQLite leaves to the application: the store keeps its id
// there.
constexpr std::size_t kStoreIdAt = 60;
constexpr std::size_t kLogHeaderSize = 32;
constexpr std::size_t kLogFrameHeaderSize = 24;
constexpr std::uint32_t kLogMagicLittle = 0x377f0682;
constexpr std::uint32_t kLogMagicBig = 0x377f0683;
// The byte of the -shm index that every connection with the log open holds a read lock on.
constexpr off_t kIndexDeadManSwitchAt = 128;

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool readAt(std::ifstream& in, std::uint64_t offset, unsigned char* into, std::size_t size) {
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
}

// Local time, so the player can match the name with when things went wrong.
std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name that is not taken yet: `base`, else `base`-2, -3, ...
std::filesystem::path freeName(const std::string& base) {
    std::filesystem::path name = base;
    for (int attempt = 2; pathExists(name) || pathExists(withSuffix(name, "-wal")); ++attempt) {
        name = base + "-" + std::to_string(attempt);
    }
    return name;
}

} // namespace

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::filesystem::path linkOutOfFolder(const std::filesystem::path& file,
                                      std::filesystem::path& target) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(
        std::filesystem::absolute(file, error).parent_path(), error);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path path = withSuffix(file, suffix);
        if (!std::filesystem::is_symlink(path, error)) {
            continue;
        }
        // Followed by hand, so that a dangling link still tells where it leads; a loop ends
        // after as many hops as the kernel allows.
        std::filesystem::path at = std::filesystem::absolute(path, error);
        for (int hop = 0; hop < 40 && std::filesystem::is_symlink(at, error); ++hop) {
            const std::filesystem::path next = std::filesystem::read_symlink(at, error);
            if (error) {
                break;
            }
            at = next.is_absolute() ? next : at.parent_path() / next;
        }
        target = std::filesystem::weakly_canonical(at, error);
        const std::filesystem::path inside = target.lexically_relative(folder);
        if (error || inside.empty() || *inside.begin() == ".." ||
            std::filesystem::is_symlink(target, error)) {
            return path;
        }
    }
    target.clear();
    return {};
}

std::filesystem::path moveAside(const std::filesystem::path& file, const std::string& label) {
    const std::filesystem::path aside =
        freeName(file.string() + "." + label + "-" + timestampNow());
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (!pathExists(from)) {
            continue;
        }
        std::filesystem::rename(from, withSuffix(aside, companion), error);
        if (error) {
            // A stale log left beside the fresh database would be replayed into it.
            std::filesystem::remove(from, error);
        }
    }
    return aside;
}

std::uint32_t storeIdOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, kHeaderSize> header{};
    static const char magic[] = "SQLite format 3"; // 16 bytes with its closing NUL.
    if (!readAt(in, 0, header.data(), header.size()) ||
        std::memcmp(header.data(), magic, sizeof magic) != 0) {
        return 0;
    }
    return bigEndian32(header.data() + kStoreIdAt);
}

namespace {

// SQLite's log checksum: pairs of 32-bit words, read in the byte order the log's magic names,
// folded into two running sums that continue from one frame to the next.
struct LogChecksum {
    bool bigEndianWords = true;
    std::uint32_t first = 0, second = 0;

    void add(const unsigned char* bytes, std::size_t size) {
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            first += word(bytes + at) + second;
            second += word(bytes + at + 4) + first;
        }
    }
    bool matches(const unsigned char* stored) const {
        return bigEndian32(stored) == first && bigEndian32(stored + 4) == second;
    }
    std::uint32_t word(const unsigned char* bytes) const {
        if (bigEndianWords) {
            return bigEndian32(bytes);
        }
        return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
               (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    }
};

} // namespace

LogOwner logOwner(const std::filesystem::path& file) {
    std::ifstream in(withSuffix(file, "-wal"), std::ios::binary);
    std::array<unsigned char, kLogHeaderSize> header{};
    if (!readAt(in, 0, header.data(), header.size())) {
        return LogOwner::Nothing; // No log, or too short for SQLite to replay anything from it.
    }
    const std::uint32_t magic = bigEndian32(header.data());
    LogChecksum checksum;
    checksum.bigEndianWords = magic == kLogMagicBig;
    checksum.add(header.data(), 24);
    if ((magic != kLogMagicLittle && magic != kLogMagicBig) || !checksum.matches(&header[24])) {
        return LogOwner::Nothing; // SQLite ignores such a log.
    }
    const std::uint32_t id = storeIdOf(file);
    if (id == 0) {
        // No store id: a file this store has not made its own yet (see the header).
        return LogOwner::Ours;
    }
    const std::uint32_t pageSize = bigEndian32(header.data() + 8);
    std::array<unsigned char, 2> ownPageSize{};
    std::ifstream database(file, std::ios::binary);
    if (!readAt(database, kPageSizeAt, ownPageSize.data(), ownPageSize.size())) {
        return LogOwner::Nothing;
    }
    std::uint32_t own = (std::uint32_t{ownPageSize[0]} << 8) | ownPageSize[1];
    own = own == 1 ? 65536u : own;
    if (own < 512 || (own & (own - 1)) != 0) {
        return LogOwner::Nothing; // Not a page size: SQLite refuses the database itself.
    }
    if (pageSize != own) {
        return LogOwner::Unproven; // The store never changes its page size.
    }
    // Walks the frames as SQLite's recovery does: they count while they carry the header's
    // salts and a checksum that continues the chain, and only up to the last commit among
    // them. What counts is every page 1 among the frames SQLite would replay.
    std::vector<unsigned char> frame(kLogFrameHeaderSize + pageSize);
    bool committed = false, ownPageOne = false, otherPageOne = false;
    bool pendingOwn = false, pendingOther = false;
    for (std::uint64_t at = kLogHeaderSize; readAt(in, at, frame.data(), frame.size());
         at += frame.size()) {
        if (std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0) {
            break;
        }
        checksum.add(frame.data(), 8);
        checksum.add(frame.data() + kLogFrameHeaderSize, pageSize);
        if (!checksum.matches(frame.data() + 16)) {
            break;
        }
        if (bigEndian32(frame.data()) == 1) {
            // A page 1 without an id is this file's own from before it was given one: a new
            // file's first commits, which a checkpoint left behind may still hold.
            const std::uint32_t pageId =
                bigEndian32(frame.data() + kLogFrameHeaderSize + kStoreIdAt);
            pendingOwn = pendingOwn || pageId == id;
            pendingOther = pendingOther || (pageId != id && pageId != 0);
        }
        if (bigEndian32(frame.data() + 4) != 0) { // A commit: what came before it counts.
            committed = true;
            ownPageOne = ownPageOne || pendingOwn;
            otherPageOne = otherPageOne || pendingOther;
            pendingOwn = pendingOther = false;
        }
    }
    if (!committed) {
        return LogOwner::Nothing;
    }
    return ownPageOne && !otherPageOne ? LogOwner::Ours : LogOwner::Unproven;
}

bool logInUse(const std::filesystem::path& file) {
    // SQLite's Unix layer keeps a read lock on one byte of the -shm index (its "dead man
    // switch", just past the eight lock bytes at 120) for as long as a connection has the
    // log open. Asking who would block a write lock there names any other process holding it.
    const int index =
        ::open(withSuffix(file, "-shm").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (index < 0) {
        return false;
    }
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kIndexDeadManSwitchAt;
    lock.l_len = 1;
    const bool held = fcntl(index, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(index);
    return held;
}

std::filesystem::path moveLogAside(const std::filesystem::path& file) {
    const std::filesystem::path log = withSuffix(file, "-wal");
    const std::filesystem::path aside = freeName(log.string() + ".stray-" + timestampNow());
    std::error_code error;
    std::filesystem::rename(log, aside, error);
    if (error) {
        return {};
    }
    // The index describes the log just moved; SQLite rebuilds it, but a stale one has no use.
    std::filesystem::remove(withSuffix(file, "-shm"), error);
    return aside;
}

PrivateCopy::PrivateCopy(const std::filesystem::path& file) {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "ballotbrawl-read-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    folder_ = pattern;
    const std::filesystem::path copy = folder_ / file.filename();
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path from = withSuffix(file, suffix);
        if (pathExists(from) &&
            !std::filesystem::copy_file(from, withSuffix(copy, suffix), error)) {
            return;
        }
    }
    copy_ = copy;
}

PrivateCopy::~PrivateCopy() {
    if (!folder_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
}

} // namespace engine::storefiles
