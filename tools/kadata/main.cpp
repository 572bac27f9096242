// kadata: the persistent store from a shell.
//
//     kadata [--store FILE] COMMAND [ARGUMENTS] [+ COMMAND [ARGUMENTS] ...]
//
// The store is the one KADATA_STORE names (--store sets it for this run).
// Commands joined by a lone "+" run in order in one process, and the first
// that fails stops the rest. Only the data goes to stdout; errors, with the
// file, line, column and path of a value that cannot be read, go to stderr.
// Exit status: 0 done, 1 failed, 2 usage.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "vela/platform/Error.h"

namespace {

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;

void toolHelp(std::ostream& out) {
    out << "usage: kadata [--store FILE] COMMAND [ARGUMENTS] [+ COMMAND [ARGUMENTS] ...]\n\n"
           "Works on the persistent store named by KADATA_STORE, or by --store FILE.\n"
           "Commands joined by a lone \"+\" run in order in one process.\n\n"
           "Commands:\n";
    for (const kadata::Command& command : kadata::commands()) out << "  kadata " << command.synopsis << '\n';
    out << "\n`kadata COMMAND --help` tells more of each. Exit status: 0 done, 1 failed, 2 usage.\n";
}

void commandHelp(const kadata::Command& command, std::ostream& out) {
    out << "usage: kadata " << command.synopsis << "\n\n" << command.help << '\n';
}

int usage(const std::string& message) {
    std::cerr << "kadata: " << message << '\n';
    return Usage;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::size_t next = 0;
    while (next < arguments.size() && !arguments[next].empty() && arguments[next][0] == '-') {
        const std::string& option = arguments[next];
        if (option == "--help" || option == "-h") {
            toolHelp(std::cout);
            return Done;
        }
        if (option == "--store" || option.rfind("--store=", 0) == 0) {
            std::string store;
            if (option == "--store") {
                if (next + 1 >= arguments.size()) return usage("--store needs a file");
                store = arguments[++next];
            } else {
                store = option.substr(8);
            }
            if (store.empty()) return usage("--store needs a file");
            // The store's plug-in reads its file from the environment when it
            // is loaded, which is at the first command.
            setenv("KADATA_STORE", store.c_str(), 1);
            ++next;
            continue;
        }
        return usage("unknown option " + option + " (kadata --help)");
    }
    if (next == arguments.size()) {
        toolHelp(std::cerr);
        return Usage;
    }

    // The runs of commands between the "+" separators, each checked before
    // any of them runs.
    struct Run {
        const kadata::Command* command;
        kadata::Arguments arguments;
    };
    std::vector<Run> runs;
    while (next < arguments.size()) {
        const kadata::Command* command = kadata::findCommand(arguments[next]);
        if (command == nullptr) return usage("unknown command " + arguments[next] + " (kadata --help)");
        Run run{command, {}};
        for (++next; next < arguments.size() && arguments[next] != "+"; ++next) {
            if (arguments[next] == "--help" || arguments[next] == "-h") {
                commandHelp(*command, std::cout);
                return Done;
            }
            run.arguments.push_back(arguments[next]);
        }
        if (next < arguments.size()) {
            ++next;  // the "+"
            if (next == arguments.size()) return usage("a command must follow \"+\"");
        }
        runs.push_back(std::move(run));
    }

    for (const Run& run : runs) {
        try {
            run.command->run(run.arguments, std::cout);
            std::cout.flush();
            if (!std::cout) {
                std::cerr << "kadata: " << run.command->name << ": the output cannot be written\n";
                return Failed;
            }
        } catch (const kadata::UsageError& e) {
            return usage(std::string(run.command->name) + ": " + e.what());
        } catch (const kadata::Failure& e) {
            std::cerr << "kadata: " << run.command->name << ": " << e.what() << '\n';
            return Failed;
        } catch (const vela::error::Exception& e) {
            std::cerr << "kadata: " << run.command->name << ": " << e.what() << '\n';
            return Failed;
        } catch (const std::exception& e) {
            std::cerr << "kadata: " << run.command->name << ": " << e.what() << '\n';
            return Failed;
        }
    }
    return Done;
}
