// The store file: any bytes as prefs.db, opened, read through and written to, as a launch
// of the game would.
#include "FuzzTarget.h"
#include "engine/storage/Store.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    const auto& folder = fuzzing::scratchFolder();
    // A damaged store is moved aside beside the file: clear the folder so every input starts
    // alone and the disk does not fill.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove(entry.path(), ec);
    }
    const auto file = folder / engine::kStoreFileName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto store = engine::Store::open(file);
    for (const auto& entry : store->entries()) {
        (void)store->getInt(entry.key);
        (void)store->getFloat(entry.key);
        (void)store->getString(entry.key);
    }
    store->setInt("FightOne", 61);
    store->setString("Party", "Democratic");
    store->checkpoint();
    return 0;
}
