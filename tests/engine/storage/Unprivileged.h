// Runs part of a test where file permissions hold. Root ignores them, so as root the part runs
// in a forked child that has become the unprivileged user "nobody", owning the test's folder.
// Expectations that fail in the child fail the test through the child's exit status.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::testing {

/// Why `body` could not run where permissions hold; empty when it ran.
inline std::string runWithoutPrivileges(const std::filesystem::path& folder,
                                        const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return {};
    }
    constexpr uid_t kNobody = 65534;
    if (chown(folder.c_str(), kNobody, kNobody) != 0) {
        return "cannot hand the test folder to an unprivileged user";
    }
    const pid_t child = fork();
    if (child < 0) {
        return "cannot fork";
    }
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(77);
        }
        body();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The folder is root's again, so the test's clean-up can remove what the child made.
    if (chown(folder.c_str(), 0, 0) != 0) {
        ADD_FAILURE() << "cannot take the test folder back";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        return "cannot become an unprivileged user";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged part failed (status " << status << ")";
    return {};
}

} // namespace engine::testing
