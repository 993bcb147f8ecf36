/*
 * Carries out a single prefs command against an open store and reports the outcome as an exit
 * code: 0 when done, 1 when a key is absent, a reset is declined or the store cannot be written, 2
 * for wrong usage or a malformed value. Each verb is matched together with its exact argument
 * count, so a wrong count falls through to the usage message. Changes are made in the store first
 * and then saved explicitly, and success depends on that save.
 */
#include "PrefsCommand.h"

#include "engine/storage/Store.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

using engine::Store;

void printEntry(std::ostream& out, const Store::Entry& e) {
    switch (e.kind) {
    case Store::Kind::Int:
        out << e.key << "\tint\t" << e.intValue << '\n';
        break;
    case Store::Kind::Float:
        out << e.key << "\tfloat\t" << e.floatValue << '\n';
        break;
    case Store::Kind::String:
        out << e.key << "\tstring\t" << e.stringValue << '\n';
        break;
    }
}

bool parseInt32(const std::string& s, std::int32_t& out) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // An empty string leaves `end` on the terminator and would pass as 0 without its own check.
    // 2147483648 fits a long long and sets no errno, so the range test is what refuses it.
    if (s.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // "inf", "nan" and overflowing input such as "1e39" parse to the end of the text but are not
    // finite, so they are refused here. `out` is written even on failure.
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

} // namespace

int runPrefsCommand(Store& store, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "list" && args.size() == 1) {
        for (const auto& e : store.entries()) {
            printEntry(out, e);
        }
        return 0;
    }
    if (verb == "get" && args.size() == 2) {
        // Searching the entries gives the value along with its stored kind, so the caller need not
        // name the kind.
        for (const auto& e : store.entries()) {
            if (e.key == args[1]) {
                printEntry(out, e);
                return 0;
            }
        }
        err << "no value stored under '" << args[1] << "'\n";
        return 1;
    }
    if (verb == "set" && args.size() == 4) {
        const std::string& key = args[1];
        const std::string& kind = args[2];
        const std::string& value = args[3];
        if (kind == "int") {
            std::int32_t v = 0;
            if (!parseInt32(value, v)) {
                err << "'" << value << "' is not a 32-bit integer\n";
                return 2;
            }
            store.setInt(key, v);
        } else if (kind == "float") {
            float v = 0;
            if (!parseFloat(value, v)) {
                err << "'" << value << "' is not a number\n";
                return 2;
            }
            store.setFloat(key, v);
        } else if (kind == "string") {
            store.setString(key, value);
        } else {
            err << "the kind is int, float or string\n";
            return 2;
        }
        if (!store.saveNow()) {
            err << "the store cannot be written; the value was not saved\n";
            return 1;
        }
        return 0;
    }
    if (verb == "reset" && (args.size() == 1 || (args.size() == 2 && args[1] == "--yes"))) {
        if (args.size() == 1) {
            // The question ends without a newline, so it is flushed to be visible before the wait
            // for input.
            out << "Wipe every stored preference and all campaign progress in "
                << store.file().string() << "? [y/N] " << std::flush;
            std::string answer;
            // At end of input the answer stays empty and counts as a no, so a script without
            // "--yes" wipes nothing.
            std::getline(in, answer);
            if (answer != "y" && answer != "Y" && answer != "yes") {
                out << "Nothing was changed.\n";
                return 1;
            }
        }
        store.clear();
        if (!store.saveNow()) {
            err << "the store cannot be written; nothing was wiped on disk\n";
            return 1;
        }
        out << "All preferences were wiped.\n";
        return 0;
    }
    err << "usage: ballotbrawl prefs list | get KEY | set KEY int|float|string VALUE | reset "
           "[--yes]\n";
    return 2;
}
