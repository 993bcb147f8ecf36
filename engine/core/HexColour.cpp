/*
 * Turns colour text into float components, checking the length and the leading # first and then
 * decoding two digits per component.
 */
#include "engine/core/HexColour.h"

namespace engine {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Negative, so it cannot be confused with a digit value of 0 to 15.
    return -1;
}

} // namespace

bool parseHexColour(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha keeps this 1 when the text has six digits.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hexDigit(text[1 + i * 2]);
        const int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // "80" gives 8 * 16 + 0 = 128, so about 0.502.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

} // namespace engine
