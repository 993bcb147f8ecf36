/*
 * Keeps a bounded pool of child processes busy until the job list is used up. run starts children
 * through spawn, remembers which job each process id belongs to, then blocks until one exits and
 * frees its slot. After a job fails no new ones start, but those already running are still
 * collected before the error is thrown.
 */
#include "EspeakRunner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace bb::audio {
namespace {

pid_t spawn(const std::string& program, const std::vector<std::string>& args) {
    // These pointers borrow the strings of program and args, which outlive the call; the list must
    // end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error code is the return value here, not errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    return pid;
}

} // namespace

EspeakRunner::EspeakRunner(std::string program, int parallel)
    : program_(std::move(program)), parallel_(parallel < 1 ? 1 : parallel) {}

void EspeakRunner::run(const std::vector<SpeechJob>& jobs) const {
    // Points into jobs, which stays unchanged for the whole run.
    std::map<pid_t, const SpeechJob*> running;
    std::size_t next = 0;
    std::string failure;
    while (next < jobs.size() || !running.empty()) {
        while (failure.empty() && next < jobs.size() &&
               static_cast<int>(running.size()) < parallel_) {
            const SpeechJob& job = jobs[next++];
            std::vector<std::string> args{"-w", job.output + ".part"};
            args.insert(args.end(), job.args.begin(), job.args.end());
            running.emplace(spawn(program_, args), &job);
        }
        // Reached with nothing running once a failure has stopped new starts; waiting now would
        // have no child to wait for.
        if (running.empty())
            break;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("waiting for speech jobs: ") +
                                     std::strerror(errno));
        }
        const auto found = running.find(done);
        // waitpid(-1) reports any child of this process, so one that was not started here is
        // skipped.
        if (found == running.end())
            continue;
        const SpeechJob& job = *found->second;
        running.erase(found);
        const std::string part = job.output + ".part";
        // A child killed by a signal counts as failed too, and its partial output is removed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::remove(part.c_str());
            if (failure.empty())
                failure = program_ + " failed for " + job.output;
        } else if (std::rename(part.c_str(), job.output.c_str()) != 0 && failure.empty()) {
            failure = "cannot rename " + part + ": " + std::strerror(errno);
        }
    }
    if (!failure.empty())
        throw std::runtime_error(failure);
}

} // namespace bb::audio
