// A player's hands for a whole fight, as a script: walking on the keys and the stick, attacks
// on the keys, the screen and the pad, a block held now and then; where and how often follow
// the seed, so each seed plays a fight of its own. The end is left to the caller.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string fightScript(std::uint32_t seed) {
    std::ostringstream s;
    std::uint32_t dice = seed * 2654435761u + 1;
    auto roll = [&](std::uint32_t n) {
        dice = dice * 1664525u + 1013904223u;
        return (dice >> 8) % n;
    };
    s << "frames 90\n";
    s << "drag JoyStick 1.5 0\nframes " << 30 + roll(60) << "\nrelease JoyStick\n";
    s << "tap AttackButton\nframes 2\n";
    s << "key right down\n";
    for (int step = 0; step < 400; ++step) {
        switch (roll(6)) {
        case 0:
            s << "key j down\nframes 1\nkey j up\n";
            break;
        case 1:
            s << "key pad_x down\nframes " << 1 + roll(3) << "\nkey pad_x up\n";
            break;
        case 2:
            s << "key l down\nframes " << 10 + roll(40) << "\nkey l up\n";
            break;
        case 3:
            s << "key k down\nframes 1\nkey k up\n";
            break;
        case 4:
            s << "key right up\nkey left down\nframes " << 5 + roll(20)
              << "\nkey left up\nkey right down\n";
            break;
        default:
            s << "key j down\nframes 2\nkey j up\n";
            break;
        }
        s << "frames " << 4 + roll(12) << "\n";
    }
    s << "key right up\nwait 40\n";
    return s.str();
}

/// Two players' hands for a whole versus fight: the left-hand player on the left half of the
/// keyboard, the first pad and the left stick, the right-hand one on the arrows, the right
/// half's keys, the second pad and the right-hand stick and buttons, both at once; the seed
/// picks who does what when.
inline std::string versusFightScript(std::uint32_t seed) {
    std::ostringstream s;
    std::uint32_t dice = seed * 2246822519u + 7;
    auto roll = [&](std::uint32_t n) {
        dice = dice * 1664525u + 1013904223u;
        return (dice >> 8) % n;
    };
    s << "frames 90\n";
    s << "drag JoyStick 1.5 0\ndrag JoyStickTwo -1.5 0\nframes " << 30 + roll(60) << "\n";
    s << "release JoyStick\nrelease JoyStickTwo\n";
    s << "key d down\nkey left down\n";
    for (int step = 0; step < 500; ++step) {
        switch (roll(8)) {
        case 0:
            s << "key f down\nframes 1\nkey f up\n";
            break;
        case 1:
            s << "key . down\nframes 1\nkey . up\n";
            break;
        case 2:
            s << "key pad_x down\nframes " << 1 + roll(3) << "\nkey pad_x up\n";
            break;
        case 3:
            s << "key pad2_x down\nframes " << 1 + roll(3) << "\nkey pad2_x up\n";
            break;
        case 4: {
            const char* block = roll(2) ? "down" : "s"; // either player's block, held a while
            s << "key " << block << " down\nframes " << 5 + roll(25) << "\nkey " << block
              << " up\n";
            break;
        }
        case 5:
            s << (roll(2) ? "key g down\nframes 1\nkey g up\n"
                          : "key / down\nframes 1\nkey / up\n");
            break;
        case 6:
            s << "tap AttackButtonTwo\n";
            break;
        default:
            s << "tap AttackButton\n";
            break;
        }
        s << "frames " << 3 + roll(10) << "\n";
    }
    s << "key d up\nkey left up\nwait 40\n";
    return s.str();
}

} // namespace testing_support
