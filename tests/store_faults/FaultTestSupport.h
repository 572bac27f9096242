// Running the SQLite store on damaged files and on a full disk, each step in
// a child process of its own.
//
// The store plug-ins open their file once per process, on first use, and
// keep it open; a step that must open another file, or that may crash or
// hang, runs in a forked child. The test process itself never opens a
// store, so every child starts with none open and reads KADATA_STORE
// afresh. A child that crashes, is stopped by a sanitizer or runs past its
// time is seen by the parent as what it is, with what it wrote to its error
// stream.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace fault_test {

// A folder of its own under $TMPDIR (or /tmp), removed with what it holds.
class TempFolder {
public:
    explicit TempFolder(const char* stem) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kadata-" + stem +
                              "-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr) {
            ADD_FAILURE() << "no temporary folder: " << std::strerror(errno);
            return;
        }
        path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A store file with its companions.
inline void removeStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

// What became of a child.
struct Outcome {
    bool exited = false;
    int code = 0;    // when exited
    int signal = 0;  // when killed
    std::string errors;  // what it wrote to its error stream

    bool ok() const { return exited && code == 0; }
    std::string describe() const {
        std::string what = exited ? "exited with " + std::to_string(code)
                                  : std::string("killed by ") + ::strsignal(signal) +
                                        (signal == SIGALRM ? " (it ran out of time)" : "");
        return errors.empty() ? what : what + ":\n" + errors;
    }
};

// A forked child running a step, and where its error stream goes.
struct Child {
    pid_t pid = -1;
    std::string errorFile;
};

// Starts `body` in a forked child with KADATA_STORE set to `store`; the
// child exits with 0 when the body returns, with what the body gives to
// exit(), or dies. It is stopped after `seconds`. Its error stream goes to
// `errorFile`, which the outcome carries. The child leaves through exit(),
// so that the plug-ins are unloaded and, in the sanitizer build, leaks are
// looked for in it too.
inline Child startChild(const std::string& store, const std::string& errorFile, unsigned seconds,
                        const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    Child child;
    child.errorFile = errorFile;
    child.pid = ::fork();
    if (child.pid == 0) {
        if (std::freopen(errorFile.c_str(), "w", stderr) == nullptr) std::_Exit(120);
        ::alarm(seconds);
        ::setenv("KADATA_STORE", store.c_str(), 1);
        body();
        std::fflush(stderr);
        std::exit(0);
    }
    return child;
}

// Waits for the child to end.
inline Outcome finish(const Child& child) {
    Outcome outcome;
    if (child.pid < 0) {
        outcome.exited = true;
        outcome.code = -1;
        outcome.errors = std::string("fork: ") + std::strerror(errno);
        return outcome;
    }
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : 0;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.errors = contents(child.errorFile);
    std::remove(child.errorFile.c_str());
    return outcome;
}

// The two at once.
inline Outcome inChild(const std::string& store, const std::string& errorFile, unsigned seconds,
                       const std::function<void()>& body) {
    return finish(startChild(store, errorFile, seconds, body));
}

// Ends a child with `code` after writing `what` to its error stream.
[[noreturn]] inline void leave(int code, const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::fflush(stderr);
    std::exit(code);
}

// Runs SQL on a file with SQLite's own interface, outside the store; the
// first row's first column of the last statement, or the error.
inline std::string sql(const std::string& path, const char* text) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return "error: " + error;
    }
    std::string answer;
    const char* rest = text;
    while (rest != nullptr && *rest != '\0') {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, rest, -1, &statement, &rest) != SQLITE_OK) {
            answer = std::string("error: ") + sqlite3_errmsg(db);
            break;
        }
        if (statement == nullptr) break;
        answer.clear();
        const int step = sqlite3_step(statement);
        if (step == SQLITE_ROW) {
            const unsigned char* first = sqlite3_column_text(statement, 0);
            answer = first != nullptr ? reinterpret_cast<const char*>(first) : "";
        } else if (step != SQLITE_DONE) {
            answer = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
        if (answer.rfind("error: ", 0) == 0) break;
    }
    sqlite3_close(db);
    return answer;
}

}  // namespace fault_test
