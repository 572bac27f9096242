// A progress line on stderr for long imports and exports: shown only when
// stderr is a terminal, so that logs and pipes get no control characters,
// and only once the work has gone on for a while.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kadata {

class Progress {
public:
    explicit Progress(std::string what);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` objects so far.
    void tell(std::size_t done);
    // Clears the line, if one was drawn.
    void finish();

private:
    std::string what_;
    bool terminal_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace kadata
