// A stand-in for the browser's file fetcher: files are present once a test says they arrived,
// every fetch asked for is recorded, and each file counts 100 bytes towards the progress.
#pragma once

#include "engine/services/AssetFetcher.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace testing_support {

class FakeAssetFetcher : public engine::AssetFetcher {
  public:
    using Files = std::vector<std::filesystem::path>;
    struct Request {
        Files files;
        Urgency urgency;
    };

    explicit FakeAssetFetcher(Files present = {}) : present_(present.begin(), present.end()) {}

    bool present(const std::filesystem::path& file) const override {
        return present_.count(file) > 0;
    }
    void fetch(const Files& files, Urgency urgency) override {
        requests.push_back({files, urgency});
    }
    Progress progress(const Files& files) const override {
        Progress p;
        for (const auto& f : files) {
            p.bytesTotal += kBytes;
            p.bytesDone += present(f) ? kBytes : 0;
        }
        p.failed = failed;
        return p;
    }

    void arrive(const std::filesystem::path& file) { present_.insert(file); }
    /// The files asked for with `urgency`, in the order asked.
    Files asked(Urgency urgency) const {
        Files all;
        for (const auto& r : requests) {
            if (r.urgency == urgency) {
                all.insert(all.end(), r.files.begin(), r.files.end());
            }
        }
        return all;
    }

    static constexpr std::uintmax_t kBytes = 100;
    std::vector<Request> requests;
    /// What `progress` says of a failed fetch.
    bool failed = false;

  private:
    std::set<std::filesystem::path> present_;
};

} // namespace testing_support
