/*
 * Redraws one counter line on stderr and erases it at the end; tell() sets the drawn flag that
 * lets finish(), also run by the destructor, skip a line never drawn.
 */
#include "Progress.h"

#include <cstdio>

#include <unistd.h>

namespace kadata {

namespace {
// Work shorter than this draws nothing.
constexpr std::chrono::milliseconds Patience(500);
}  // namespace

Progress::Progress(std::string what)
    : what_(std::move(what)), terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() { finish(); }

void Progress::tell(std::size_t done) {
    if (!terminal_ || std::chrono::steady_clock::now() - start_ < Patience) return;
    // Without a line break, the next "\r" returns to the same line and overwrites it.
    std::fprintf(stderr, "\r%s: %zu objects", what_.c_str(), done);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::finish() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace kadata
