/*
 * Serves preference values from memory and passes changes on to be written to the database file.
 * Getters look only at impl_->values; setters build a Value and hand it to impl_->set, while
 * values not yet on disk wait in impl_->unsaved. The saving state decides what the write side may
 * do: Never marks a store that does not write, and only On lets the calls here commit. checkpoint
 * and saveNow ask for saving to resume before they give up.
 */
#include "engine/storage/Store.h"

#include "engine/storage/StoreImpl.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace engine {

using namespace storeimpl;

// Points into `values`, so use the result before the map changes. A key stored with another kind
// counts as missing: after setString("a", "5"), getInt("a") gives 0 although hasKey("a") is true.
const Value* Store::Impl::find(const std::string& key, Kind kind) const {
    const auto it = values.find(key);
    if (it == values.end() || it->second.kind != kind) {
        return nullptr;
    }
    return &it->second;
}

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::~Store() {
    // A last try, with time to wait: a set held back by a busy file or a passing failure is
    // not given up at exit.
    if (impl_->saving != Impl::Saving::Never) {
        saveNow();
    }
}

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store());
}

bool Store::hasKey(const std::string& key) const {
    return impl_->values.count(key) != 0;
}

std::int32_t Store::getInt(const std::string& key) const {
    const Value* value = impl_->find(key, Kind::Int);
    return value != nullptr ? value->intValue : 0;
}

float Store::getFloat(const std::string& key) const {
    const Value* value = impl_->find(key, Kind::Float);
    return value != nullptr ? value->floatValue : 0.0f;
}

std::string Store::getString(const std::string& key) const {
    const Value* value = impl_->find(key, Kind::String);
    return value != nullptr ? value->stringValue : std::string();
}

void Store::setInt(const std::string& key, std::int32_t value) {
    Value stored;
    stored.kind = Kind::Int;
    stored.intValue = value;
    impl_->set(key, std::move(stored));
}

void Store::setFloat(const std::string& key, float value) {
    Value stored;
    stored.kind = Kind::Float;
    stored.floatValue = value;
    impl_->set(key, std::move(stored));
}

void Store::setString(const std::string& key, const std::string& value) {
    Value stored;
    stored.kind = Kind::String;
    stored.stringValue = value;
    impl_->set(key, std::move(stored));
}

std::uint64_t Store::changeCount() const {
    return impl_->changes;
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> result;
    result.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        Entry entry;
        entry.key = key;
        entry.kind = value.kind;
        entry.intValue = value.intValue;
        entry.floatValue = value.floatValue;
        entry.stringValue = value.stringValue;
        result.push_back(std::move(entry));
    }
    std::sort(result.begin(), result.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return result;
}

void Store::clear() {
    impl_->values.clear();
    ++impl_->changes;
    if (impl_->saving == Impl::Saving::Never) {
        return;
    }
    // Sets still waiting are dropped, since the clear would wipe them anyway; the flag stands for
    // the clear itself. While saving is paused the flag stays set and nothing is committed here.
    impl_->unsaved.clear();
    impl_->clearUnsaved = true;
    if (impl_->saving == Impl::Saving::On) {
        impl_->commitUnsaved();
    }
}

void Store::checkpoint() {
    impl_->resumeSaving();
    if (impl_->saving != Impl::Saving::On) {
        return;
    }
    // A busy file held back some sets: the scene load is a good moment to wait for it.
    impl_->commitUnsaved();
    // Asked again because the commit above can itself pause saving, and the log is not folded
    // then.
    if (impl_->saving == Impl::Saving::On && impl_->foldDue) {
        impl_->checkpointLog();
    }
}

void Store::prepareLog() {
    impl_->prepareLog();
}

void Store::saveWaiting() {
    impl_->proveLogIfStartedOver();
    // The clock is read only when a value waits, so a frame with nothing to save stays cheap.
    if (impl_->saving == Impl::Saving::On && !impl_->unsaved.empty() &&
        std::chrono::steady_clock::now() >= impl_->nextBusyRetry) {
        impl_->commitUnsaved();
    }
}

bool Store::saveNow() {
    Impl& impl = *impl_;
    if (impl.saving == Impl::Saving::Never) {
        return false;
    }
    impl.resumeSaving();
    if (impl.saving != Impl::Saving::On) {
        return false;
    }
    // The long wait is meant for this one commit. The short one has to come back, or a later set
    // during play could hold up a frame on a busy file.
    impl.writer.db->setBusyTimeout(kOpenWaitMs);
    const bool saved = impl.commitUnsaved();
    impl.writer.db->setBusyTimeout(kPlayWaitMs);
    return saved;
}

bool Store::persistent() const {
    return impl_->saving == Impl::Saving::On;
}

std::size_t Store::unsavedCount() const {
    // Right after a clear() with saving paused this gives 1; with two values waiting as well it
    // gives 3.
    return impl_->unsaved.size() + (impl_->clearUnsaved ? 1 : 0);
}

const std::filesystem::path& Store::file() const {
    return impl_->file;
}

Database* Store::database() {
    // The writer's connection if there is one, else the reader's, so two calls can give different
    // connections; the store owns both.
    return impl_->writer.db ? impl_->writer.db.get() : impl_->reader.get();
}

std::filesystem::path defaultDataDir(const std::filesystem::path& override) {
    if (!override.empty()) {
        return override;
    }
    // An unset variable and an empty one both come back as "" and are passed over.
    const auto fromEnv = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
    if (const std::string dir = fromEnv("BALLOTBRAWL_DATA_DIR"); !dir.empty()) {
        // Taken as it stands, relative or not, with no folder name added, unlike the choices
        // below.
        return dir;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const std::string dir = fromEnv("XDG_DATA_HOME"); !dir.empty() && dir.front() == '/') {
        return std::filesystem::path(dir) / "ballotbrawl";
    }
    if (const std::string home = fromEnv("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "ballotbrawl";
    }
    // No home at all (a stripped-down service account): fall back to the working folder.
    return std::filesystem::path("ballotbrawl");
}

} // namespace engine
