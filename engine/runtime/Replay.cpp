/*
 * Turns a `Replay` into a compact string of bytes and back. The encoder numbers the key names in a
 * first pass, then writes the header, the stored values, the names and the frame records through
 * `Writer`, and ends with a checksum of all that. The decoder checks size, magic, checksum, format
 * and rules before it reads the rest through `Reader`, in the same order. Both sides carry the
 * last frame time and stick from record to record, starting from zero, so a change to one side's
 * order or starting values needs the same change on the other.
 */
#include "engine/runtime/Replay.h"

#include <cstring>
#include <map>

namespace engine {
namespace {

// Four characters with no terminator, so `sizeof kMagic` is 4; the decoder's size check and its
// start offset rest on that.
constexpr char kMagic[4] = {'B', 'B', 'R', 'P'};
/// Format 2 added the fight's mode; a format 1 file reads as a fight of no mode.
constexpr std::uint8_t kFormat = 2;

// A frame record's flags: what differs from the frame before, and whether events follow.
constexpr std::uint8_t kNewFrameTime = 1;
constexpr std::uint8_t kNewPad = 2;
constexpr std::uint8_t kHasEvents = 4;

// The common reflected CRC-32, worked out bit by bit without a table.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) {
            // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Appends values to a byte string. Each format here has its counterpart in `Reader`, and the two
// must change together.
class Writer {
  public:
    void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits a byte, lowest first; a set high bit says that more follow. 300 becomes 0xAC
    // 0x02: its low seven bits (44) with the high bit set, then 300 >> 7 = 2.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit, so that small numbers of either sign stay short: 0, -1,
    // 1, -2 become 0, 1, 2, 3.
    void signedVarint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Lowest byte first, by shifts, so the file does not depend on the machine's byte order.
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    // The bits are copied rather than converted, so the very same value comes back.
    void real(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        fixed(bits, 4);
    }
    void real(double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        fixed(bits, 8);
    }
    // The length goes first, so a text may hold any byte, zero included.
    void text(const std::string& s) {
        varint(s.size());
        out_ += s;
    }
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Reads what `Writer` wrote. A read that fails sets `failed_`, which nothing clears, and still
// returns a value, so a caller can read several fields and ask `failed()` once before relying on
// them.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool failed() const { return failed_; }
    bool atEnd() const { return at_ == in_.size(); }

    std::uint8_t byte() {
        if (at_ >= in_.size()) {
            failed_ = true;
            return 0;
        }
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    // Takes at most ten bytes (shifts 0 to 63) and fails if the tenth still says more follow. At
    // the end of the input `byte` gives 0, whose clear high bit ends the loop.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        failed_ = true;
        return 0;
    }
    // Undoes the folding: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        }
        return v;
    }
    float real32() {
        const auto bits = static_cast<std::uint32_t>(fixed(4));
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    double real64() {
        const std::uint64_t bits = fixed(8);
        double d = 0.0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    std::string text() {
        const std::uint64_t size = varint();
        // Compared with what is left, not as `at_ + size`, which a huge size could wrap round.
        // `at_` never passes the end, so the subtraction cannot wrap.
        if (size > ReplayLimits::kMaxText || size > in_.size() - at_) {
            failed_ = true;
            return {};
        }
        std::string s(in_.substr(at_, static_cast<std::size_t>(size)));
        at_ += static_cast<std::size_t>(size);
        return s;
    }
    /// A count no larger than `limit`.
    std::size_t count(std::size_t limit) {
        // Checked before the caller reserves or loops by it; a failed count is 0, so nothing is
        // built from it.
        const std::uint64_t n = varint();
        if (n > limit) {
            failed_ = true;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }

  private:
    // A view only: the bytes must outlive the reader.
    std::string_view in_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// With `hasPointer`, settles what follows an event's first byte. Encoder and decoder both ask
// these two, so moving a type in or out of them changes the file's layout; a type in neither is
// that one byte alone.
bool hasKey(InputEvent::Type type) {
    return type == InputEvent::Type::KeyDown || type == InputEvent::Type::KeyUp;
}

bool hasPointer(InputEvent::Type type) {
    return type == InputEvent::Type::PointerDown || type == InputEvent::Type::PointerMove ||
           type == InputEvent::Type::PointerUp || type == InputEvent::Type::Hover;
}

// Type 2 from device 1 with the synthetic flag gives 2 | 8 | 32 = 0x2A. `keyIndex` must already
// hold the event's key, as `at` throws for one it lacks.
void writeEvent(Writer& w, const InputEvent& e, std::map<std::string, std::size_t>& keyIndex) {
    // Type in the low three bits, the device in the next two, the game's own pointer above.
    w.byte(static_cast<std::uint8_t>(static_cast<unsigned>(e.type) |
                                     (static_cast<unsigned>(e.device) << 3) |
                                     (e.synthetic ? 0x20u : 0u)));
    if (hasKey(e.type)) {
        w.varint(keyIndex.at(e.key));
    } else if (hasPointer(e.type)) {
        w.signedVarint(e.pointerId);
        w.real(e.position.x);
        w.real(e.position.y);
    }
}

} // namespace

// Made at the first call, so it can be used whatever order static initialisers run in; callers
// share the one object.
ReplayModeHooks& replayModeHooks() {
    static ReplayModeHooks hooks;
    return hooks;
}

std::string encodeReplay(const Replay& replay) {
    std::map<std::string, std::size_t> keyIndex;
    // Pointers into `replay`, which outlives them, so no name is copied.
    std::vector<const std::string*> keyNames;
    for (const ReplayFrame& frame : replay.frames) {
        for (const InputEvent& e : frame.events) {
            // `emplace` succeeds only for a key not seen before, and its number is the count of
            // names so far: "a", "d", "a" gives a = 0 and d = 1, and the third adds nothing.
            if (hasKey(e.type) && keyIndex.emplace(e.key, keyNames.size()).second) {
                keyNames.push_back(&e.key);
            }
        }
    }
    Writer w;
    w.bytes().append(kMagic, sizeof kMagic);
    w.byte(kFormat);
    w.text(replay.rules);
    w.text(replay.scene);
    w.text(replay.mode);
    w.fixed(replay.seed, 8);
    w.real(replay.elapsed);
    w.varint(replay.frameCount);
    w.real(replay.physicsCarry);
    w.varint(replay.store.size());
    for (const Store::Entry& entry : replay.store) {
        w.text(entry.key);
        // The kind's numeric value goes into the file, so renumbering `Store::Kind` would make
        // older files read wrongly.
        w.byte(static_cast<std::uint8_t>(entry.kind));
        switch (entry.kind) {
        case Store::Kind::Int:
            w.signedVarint(entry.intValue);
            break;
        case Store::Kind::Float:
            w.real(entry.floatValue);
            break;
        case Store::Kind::String:
            w.text(entry.stringValue);
            break;
        }
    }
    w.varint(keyNames.size());
    for (const std::string* name : keyNames) {
        w.text(*name);
    }
    w.varint(replay.frames.size());
    float frameTime = 0.0f;
    float pad = 0.0f;
    for (std::size_t i = 0; i < replay.frames.size();) {
        const ReplayFrame& frame = replay.frames[i];
        std::uint8_t flags = 0;
        // Bits are compared, not values, so 0.0 and -0.0 count as different and playback gets
        // exactly what was recorded.
        flags |= std::memcmp(&frame.frameTime, &frameTime, sizeof frameTime) ? kNewFrameTime : 0;
        flags |= std::memcmp(&frame.padHorizontal, &pad, sizeof pad) ? kNewPad : 0;
        flags |= frame.events.empty() ? 0 : kHasEvents;
        w.byte(flags);
        if (flags & kNewFrameTime) {
            w.real(frame.frameTime);
        }
        if (flags & kNewPad) {
            w.real(frame.padHorizontal);
        }
        if (flags & kHasEvents) {
            w.varint(frame.events.size());
            for (const InputEvent& e : frame.events) {
                writeEvent(w, e, keyIndex);
            }
        }
        frameTime = frame.frameTime;
        pad = frame.padHorizontal;
        // The quiet frames that follow, alike in time and stick, go in one count.
        std::size_t run = 0;
        // A frame with events followed by four quiet ones alike makes one record with a run of 4,
        // and `i` moves on by 5.
        while (i + 1 + run < replay.frames.size()) {
            const ReplayFrame& next = replay.frames[i + 1 + run];
            if (!next.events.empty() || std::memcmp(&next.frameTime, &frameTime, 4) ||
                std::memcmp(&next.padHorizontal, &pad, 4)) {
                break;
            }
            ++run;
        }
        // Written even when zero, since the decoder expects a run after every record.
        w.varint(run);
        i += 1 + run;
    }
    // Taken before the four checksum bytes are appended, as it covers only what precedes them.
    const std::uint32_t crc = crc32(w.bytes());
    w.fixed(crc, 4);
    // `bytes()` returns a reference, so without the move the whole string would be copied.
    return std::move(w.bytes());
}

// Fills a local replay and assigns `out` only at the very end, so a refused file leaves `out` as
// it was.
bool decodeReplay(std::string_view bytes, const std::string& rules, Replay& out,
                  std::string& error) {
    if (bytes.size() > ReplayLimits::kMaxBytes) {
        error = "the replay is too large to be one (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    // The 5 is the format byte and the four checksum bytes; it also keeps the subtractions of 4
    // below from wrapping.
    if (bytes.size() < sizeof kMagic + 5 || std::memcmp(bytes.data(), kMagic, sizeof kMagic)) {
        error = "this is not a replay";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (crc32(body) != static_cast<std::uint32_t>(tail.fixed(4))) {
        error = "the replay is damaged";
        return false;
    }
    // Reads the body without its checksum, so `atEnd` means that everything before the checksum
    // was used.
    Reader r(body.substr(sizeof kMagic));
    const std::uint8_t format = r.byte();
    if (format != kFormat && format != 1) {
        error = "the replay was saved in another format";
        return false;
    }
    Replay replay;
    replay.rules = r.text();
    // Asked here already, or a text that failed to read would be reported as a mismatch of rules.
    if (r.failed()) {
        error = "the replay is damaged";
        return false;
    }
    if (replay.rules != rules) {
        error = "the replay was made with version " + replay.rules + " of the game, not " + rules +
                ": its fight would not play the same";
        return false;
    }
    replay.scene = r.text();
    // A format 1 file goes straight from scene to seed; reading a mode there would shift every
    // later field.
    if (format >= 2) {
        replay.mode = r.text();
    }
    replay.seed = r.fixed(8);
    replay.elapsed = r.real64();
    replay.frameCount = r.varint();
    replay.physicsCarry = r.real32();
    const std::size_t stored = r.count(ReplayLimits::kMaxStored);
    for (std::size_t i = 0; i < stored && !r.failed(); ++i) {
        Store::Entry entry;
        entry.key = r.text();
        const std::uint8_t kind = r.byte();
        if (kind == static_cast<std::uint8_t>(Store::Kind::Int)) {
            const std::int64_t v = r.signedVarint();
            // The file's number can span 64 bits, and the cast below would silently change one
            // that does not fit in 32.
            if (v < INT32_MIN || v > INT32_MAX) {
                error = "the replay holds a stored number out of range";
                return false;
            }
            entry.kind = Store::Kind::Int;
            entry.intValue = static_cast<std::int32_t>(v);
        } else if (kind == static_cast<std::uint8_t>(Store::Kind::Float)) {
            entry.kind = Store::Kind::Float;
            entry.floatValue = r.real32();
        } else if (kind == static_cast<std::uint8_t>(Store::Kind::String)) {
            entry.kind = Store::Kind::String;
            entry.stringValue = r.text();
        } else {
            error = "the replay holds a stored value of no known kind";
            return false;
        }
        replay.store.push_back(std::move(entry));
    }
    std::vector<std::string> keyNames(r.count(ReplayLimits::kMaxKeyNames));
    for (std::string& name : keyNames) {
        name = r.text();
    }
    const std::size_t frames = r.count(ReplayLimits::kMaxFrames);
    float frameTime = 0.0f;
    float pad = 0.0f;
    while (replay.frames.size() < frames && !r.failed()) {
        const std::uint8_t flags = r.byte();
        // An unknown flag could stand for data this reader cannot skip, so the record is refused.
        if (flags & ~(kNewFrameTime | kNewPad | kHasEvents)) {
            error = "the replay is damaged (an unknown frame record)";
            return false;
        }
        ReplayFrame frame;
        frameTime = (flags & kNewFrameTime) ? r.real32() : frameTime;
        pad = (flags & kNewPad) ? r.real32() : pad;
        frame.frameTime = frameTime;
        frame.padHorizontal = pad;
        const std::size_t events =
            (flags & kHasEvents) ? r.count(ReplayLimits::kMaxEventsPerFrame) : 0;
        for (std::size_t i = 0; i < events && !r.failed(); ++i) {
            const std::uint8_t head = r.byte();
            const unsigned type = head & 7u;
            const unsigned device = (head >> 3) & 3u;
            // Takes `Hover` as the highest type; the top two bits must be clear.
            if (type > static_cast<unsigned>(InputEvent::Type::Hover) || (head & 0xC0u)) {
                error = "the replay is damaged (an unknown input event)";
                return false;
            }
            InputEvent e;
            e.type = static_cast<InputEvent::Type>(type);
            e.device = static_cast<InputDevice>(device);
            e.synthetic = (head & 0x20u) != 0;
            if (hasKey(e.type)) {
                const std::uint64_t index = r.varint();
                if (index >= keyNames.size()) {
                    error = "the replay is damaged (a key it does not name)";
                    return false;
                }
                e.key = keyNames[static_cast<std::size_t>(index)];
            } else if (hasPointer(e.type)) {
                const std::int64_t id = r.signedVarint();
                if (id < INT32_MIN || id > INT32_MAX) {
                    error = "the replay is damaged (a pointer out of range)";
                    return false;
                }
                e.pointerId = static_cast<int>(id);
                e.position.x = r.real32();
                e.position.y = r.real32();
            }
            frame.events.push_back(std::move(e));
        }
        const std::uint64_t run = r.varint();
        // The loop's condition keeps the held frames below `frames`, so this cannot wrap; the 1 is
        // this record's own frame. With 10 counted and 6 held, a run may be 3 at most.
        if (run > frames - replay.frames.size() - 1) {
            error = "the replay is damaged (more frames than it counts)";
            return false;
        }
        // The copy pushed keeps the events; the run then repeats the frame without them, so each
        // event is applied once.
        replay.frames.push_back(frame);
        frame.events.clear();
        replay.frames.insert(replay.frames.end(), static_cast<std::size_t>(run), frame);
    }
    // The loops above stop at a failed read and end up here, so this one test covers them.
    if (r.failed() || !r.atEnd()) {
        error = "the replay is damaged (cut short or with bytes to spare)";
        return false;
    }
    out = std::move(replay);
    return true;
}

} // namespace engine
