// The PostgreSQL server that the tests of this folder run against, and the
// helpers they share: child processes that start together, and a process
// that stops and starts the server under a running client.
//
// The test run starts one throwaway server (scripts/postgres-server.sh) and
// runs this program through its `run` command, which sets KADATA_STORE to a
// fresh database of it and PGPASSFILE to the server's password file. Every
// test here needs that server: without it the test fails and says why; it
// never skips.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "data_store/StoreTestSupport.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

namespace server_test {

using store_test::require;

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Empty when KADATA_STORE names a server, else why the tests cannot run.
inline std::string withoutServer() {
    const std::string store = environment("KADATA_STORE");
    if (store.rfind("postgresql://", 0) != 0 && store.rfind("postgres://", 0) != 0)
        return "KADATA_STORE is \"" + store +
               "\", not a PostgreSQL server: run this program through scripts/postgres-server.sh run (ctest does)";
    return "";
}

// The folder of the test run's server (its env, port and password file).
inline std::string serverFolder() {
    const std::string named = environment("KADATA_TEST_POSTGRES_DIR");
    return !named.empty() ? named : VELA_POSTGRES_DIR;
}

// The password of the server, which no message may show.
inline std::string serverPassword() {
    std::ifstream file(serverFolder() + "/pgpass");
    std::string line;
    std::getline(file, line);
    const std::string::size_type last = line.rfind(':');
    return last == std::string::npos ? "" : line.substr(last + 1);
}

// Runs scripts/postgres-server.sh `command` on the test run's server;
// answers whether it succeeded. The server it starts lives on after this
// process, so it must not inherit the process's descriptors beyond the
// standard three: a pipe it held open (the test framework's, or ctest's)
// would keep the reader at the other end waiting for as long as the server
// runs.
inline bool serverCommand(const char* command) {
    const std::string script = VELA_POSTGRES_SCRIPT;
    const std::string folder = serverFolder();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const long open = ::sysconf(_SC_OPEN_MAX);
        for (int descriptor = 3; descriptor < (open > 0 ? open : 1024); ++descriptor) ::close(descriptor);
        ::execl(script.c_str(), script.c_str(), command, folder.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Stops the server; starts it again at the latest when it goes out of
// scope, so that a failed check leaves the server running for the tests
// after it.
class ServerPause {
public:
    ServerPause() : paused_(serverCommand("pause")) { require(paused_, "the server stops"); }
    ~ServerPause() {
        if (paused_) serverCommand("resume");
    }
    void resume() {
        require(serverCommand("resume"), "the server starts again");
        paused_ = false;
    }

private:
    bool paused_;
};

// A one-way signal between processes: those that pass() wait until
// open(n) lets n of them through.
class Gate {
public:
    Gate() { require(::pipe(ends_) == 0, "a pipe"); }
    void open(int count) {
        const std::string bytes(static_cast<std::size_t>(count), 'g');
        require(::write(ends_[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "open the gate");
    }
    void pass() {
        char byte = 0;
        require(::read(ends_[0], &byte, 1) == 1, "pass the gate");
    }
    int readEnd() const { return ends_[0]; }

private:
    int ends_[2];
};

// Child processes of one test, each running a body that ends the process
// with 0 when it returns (1, with the message, when it throws or a check
// fails). Children still running when the group goes out of scope are
// killed, so that a failed check leaves none behind.
class Children {
public:
    Children() = default;
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;
    ~Children() {
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void start(const std::function<void()>& body) {
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        require(pid >= 0, "fork");
        if (pid == 0) {
            // A failed check ends the parent at once, without its
            // destructors: the children end with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) std::_Exit(1);
            try {
                body();
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "child %d failed: %s\n", static_cast<int>(::getpid()), failure.what());
                std::fflush(stderr);
                std::_Exit(1);
            }
            std::fflush(nullptr);
            std::_Exit(0);
        }
        running_.push_back(pid);
    }

    // Waits for `count` bytes on `gate` (one from each child that reached
    // its point), failing when a child ends first or `limit` passes.
    void await(Gate& gate, int count, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int arrived = 0;
        while (arrived < count) {
            require(std::chrono::steady_clock::now() < deadline, "the children reach their point in time");
            pollfd wait{gate.readEnd(), POLLIN, 0};
            if (::poll(&wait, 1, 100) == 1) {
                gate.pass();
                ++arrived;
                continue;
            }
            for (pid_t pid : running_) {
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    std::fprintf(stderr, "child %d ended early with status %d\n", static_cast<int>(pid), status);
                    running_.erase(std::find(running_.begin(), running_.end(), pid));
                    require(false, "no child ends before its point in time");
                }
            }
        }
    }

    // Waits for every child; answers whether all of them ended with 0.
    bool allSucceed() {
        bool succeeded = true;
        for (pid_t pid : running_) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            succeeded = succeeded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        running_.clear();
        return succeeded;
    }

private:
    std::vector<pid_t> running_;
};

// A folder of its own for the files that the processes of one test hand
// to each other, removed with its files when the test ends.
class ExchangeFolder {
public:
    ExchangeFolder() {
        const std::string folder = environment("TMPDIR");
        std::string pattern = (folder.empty() ? "/tmp" : folder) + "/kadata-pgtest-XXXXXX";
        require(::mkdtemp(&pattern[0]) != nullptr, "a folder");
        path_ = pattern;
        owner_ = ::getpid();
    }
    ~ExchangeFolder() {
        if (::getpid() != owner_) return;
        const std::string remove = "rm -rf '" + path_ + "'";
        if (std::system(remove.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    pid_t owner_;
};

// `theClass` activated in the persistent provider, or the class of that name
// another process activated first; fails when neither is found.
inline vela::data::Class activatedShared(vela::data::Class theClass, const char* name) {
    vela::schema_provider::SchemaProvider* provider = vela::schema_provider::SchemaProvider::defaultPersistentProvider();
    require(provider != nullptr, "the persistent provider is registered");
    provider->activateClass(theClass);
    const vela::data::Class found = provider->lookupClass(name, false);
    require(static_cast<bool>(found), "the class is found by name");
    return found;
}

}  // namespace server_test

// Fails the test (never skips it) when the program does not run against a
// server.
#define REQUIRE_SERVER() ASSERT_EQ(server_test::withoutServer(), "")
