// The commands of kadata, each over the persistent store and provider of the
// process. A command writes its data, and nothing else, to `out`; it raises
// UsageError for arguments it cannot take, Failure for work that cannot be
// done, and lets the library's errors through (the caller reports them).
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace kadata {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* synopsis;
    const char* help;
    void (*run)(const Arguments& arguments, std::ostream& out);
};

// Every command, in the order --help lists them.
const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);

}  // namespace kadata
