// The kadata tool end to end: its usage errors and help, and sessions of
// commands run in one process (define, import, count, export in every
// format, get, delete), with errors that name the file, line, column and
// path and nothing on stdout but the data.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Runs the built tool as a separate process and compares its exit status, stdout and stderr with
// expected texts. One helper writes the input to a temporary file, starts the tool through the
// shell in the examples directory and returns what came back. State passes between commands either
// inside one run, where + joins them, or from run to run through a store file. Status 0 means
// success, 1 a command that failed and 2 a usage error.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps test processes that run side by side apart. Within one process the same
// stem gives the same path, so runs of the tool must follow one another.
std::string temporaryFile(const std::string& stem) {
    return testing::TempDir() + "kadata_test_" + std::to_string(getpid()) + "_" + stem;
}

// Runs the tool with `arguments` (shell words) and `input` on stdin.
Result kadata(const std::string& arguments, const std::string& input = "") {
    const std::string in = temporaryFile("in"), out = temporaryFile("out"), err = temporaryFile("err");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it.
    std::ofstream(in) << input;
    // The change of directory lets tests name example files without a path. Arguments are pasted
    // in as shell text, so an identifier such as '#0-0-0-2' needs its quotes: a bare # would start
    // a shell comment and swallow the redirections too.
    const std::string command = std::string("cd ") + EXAMPLES_DIR + " && " + KADATA_TOOL + " " + arguments + " <" +
                                in + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    // The exit code can be read only if the shell ended normally; otherwise -1 stands in, which no
    // test expects. A tool killed by a signal under the shell shows up as a status above 128. The
    // outputs must be read here, before the files are removed.
    Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

TEST(Kadata, UsageErrorsExitWithTwoAndWriteOnlyToStderr) {
    const struct {
        const char* arguments;
        const char* err;
    } cases[] = {
        {"", "usage: kadata [--store FILE] COMMAND"},
        {"frob", "kadata: unknown command frob (kadata --help)\n"},
        {"--frob count Person", "kadata: unknown option --frob (kadata --help)\n"},
        {"--store", "kadata: --store needs a file\n"},
        {"count", "kadata: count: count takes 1 argument (kadata count --help)\n"},
        {"import Person", "kadata: import: import takes 2 arguments (kadata import --help)\n"},
        {"export", "kadata: export: export needs a class (kadata export --help)\n"},
        {"export Person --format xml", "kadata: export: unknown format xml (json, jsonl or nq)\n"},
        {"export Person --colour", "kadata: export: export has no option --colour\n"},
        {"get 12", "kadata: get: not an object identifier: 12 (expected #a-b-c-d)\n"},
        {"count Person +", "kadata: a command must follow \"+\"\n"},
        // A usage error of a later command is found before anything runs.
        {"define person.class.json + frob", "kadata: unknown command frob (kadata --help)\n"},
    };
    for (const auto& c : cases) {
        const Result r = kadata(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        // Only as much of stderr as the expected text is long is compared, because the usage text
        // goes on after its first line. A shorter stderr still fails, as substr then returns less.
        EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err) << c.arguments;
    }
}

TEST(Kadata, HelpForTheToolAndEachCommand) {
    Result r = kadata("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 13), "usage: kadata");
    // The two leading spaces match the indented command list and not the usage line, which has one
    // space before the tool's name.
    for (const char* command : {"define", "classes", "import", "export", "count", "get", "delete"})
        EXPECT_NE(r.out.find(std::string("  kadata ") + command), std::string::npos) << command;
    r = kadata("export --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 57), "usage: kadata export CLASS [--format json|jsonl|nq] [--pr");
    EXPECT_EQ(r.err, "");
}

TEST(Kadata, ASessionInOneProcess) {
    const Result r = kadata("--store :memory:"
                            " define person.class.json + import Person people.json + count Person"
                            " + export Person --format nq + get '#0-0-0-2' + delete '#0-0-0-1' + count Person"
                            " + export Person --format jsonl + export Person");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    const std::string bob = "{\"__identifier__\":\"#0-0-0-2\",\"name\":\"Bob\",\"age\":37,\"born\":\"1988-11-02\",\"tags\":[]}";
    const std::string chloe =
        "{\"__identifier__\":\"#0-0-0-3\",\"name\":\"Chlo\xC3\xA9\",\"age\":29,\"born\":null,\"tags\":[\"dev\"]}";
    // Define, import and delete print nothing, so the text starts with the first count. Deleting
    // #0-0-0-1 turns the count from 3 to 2 and leaves Bob and Chloé for the last two exports: one
    // object per line for jsonl, then a single array for the default format.
    EXPECT_EQ(r.out,
              "3\n"
              "@Person{__identifier__:'#0-0-0-1',name:'Ann',age:42,born:1983-04-12,tags:LIST{'admin','ops'}}\n"
              "@Person{__identifier__:'#0-0-0-2',name:'Bob',age:37,born:1988-11-02,tags:LIST{}}\n"
              "@Person{__identifier__:'#0-0-0-3',name:'Chlo\xC3\xA9',age:29,born:null,tags:LIST{'dev'}}\n" +
                  bob + "\n2\n" + bob + "\n" + chloe + "\n[" + bob + "," + chloe + "]\n");
}

// A store file that is removed before and after the test.
class StoreFile {
public:
    // Removing first clears a leftover from an earlier process with the same id; a missing file
    // does no harm.
    StoreFile() : path_(temporaryFile("store.sqlite")) { std::remove(path_.c_str()); }
    ~StoreFile() { std::remove(path_.c_str()); }
    std::string option() const { return "--store " + path_ + " "; }

private:
    std::string path_;
};

TEST(Kadata, ASessionOfOneCommandPerProcessOnATemporaryStore) {
    const StoreFile store;
    const auto run = [&](const std::string& arguments, const std::string& input = "") {
        return kadata(store.option() + arguments, input);
    };
    EXPECT_EQ(run("define person.class.json").status, 0);
    EXPECT_EQ(run("import Person people.json").status, 0);
    EXPECT_EQ(run("count Person").out, "3\n");
    Result r = run("export Person --format nq");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 95),
              "@Person{__identifier__:'#0-0-0-1',name:'Ann',age:42,born:1983-04-12,tags:LIST{'admin','ops'}}\n@");
    // A failed import keeps none of its objects.
    r = run("import Person -", "{\"name\":\"Dan\",\"age\":50}\n{\"name\":\"Eve\",\"age\":\"old\"}\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "kadata: import: <stdin>: JSON at line 2, column 21 does not fit, \"$.age\": expected Int32, found "
              "string.\n");
    // Dan's line was valid, yet the count stays 3: the error on Eve's line undid the whole import.
    EXPECT_EQ(run("count Person").out, "3\n");
    EXPECT_EQ(run("delete '#0-0-0-1'").status, 0);
    r = run("get '#0-0-0-1'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(run("get '#0-0-0-2'").out,
              "{\"__identifier__\":\"#0-0-0-2\",\"name\":\"Bob\",\"age\":37,\"born\":\"1988-11-02\",\"tags\":[]}\n");
    EXPECT_EQ(run("count Person").out, "2\n");
    // What export writes imports again.
    const std::string exported = run("export Person --format jsonl").out;
    // The exported lines carry the identifiers of two objects still in the store. The import adds
    // them as new objects instead of replacing those, so 2 becomes 4.
    EXPECT_EQ(run("import Person -", exported).status, 0);
    EXPECT_EQ(run("count Person").out, "4\n");
}

TEST(Kadata, ClassesAreWrittenAsTheJsonTheyAreDefinedBy) {
    const Result r = kadata("define person.class.json + classes");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("{\"className\":\"Person\",\"status\":\"Activated\",\"isReferenceable\":true,"
                         "\"attributes\":[{\"id\":1,\"name\":\"name\",\"logicalType\":\"String\""),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.substr(0, 2), "[\n");
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n]\n");
}

TEST(Kadata, ImportFromStdinAndItsErrors) {
    Result r = kadata("define person.class.json + import Person - + count Person",
                      "{\"name\":\"A\",\"age\":1}\n{\"name\":\"B\",\"age\":2}\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2\n");
    r = kadata("define person.class.json + import Person - + count Person",
               "{\"name\":\"A\",\"age\":1}\n{\"name\":\"B\",\"age\":\"x\"}\n");
    EXPECT_EQ(r.status, 1);
    // The count after the failed import never runs, or a number would appear here.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "kadata: import: <stdin>: JSON at line 2, column 19 does not fit, \"$.age\": expected Int32, found "
              "string.\n");
    // Input may also be one array. The second line starts with a space, so the 1 found in place of
    // the colon is at column 10, and the path counts elements from 0.
    r = kadata("define person.class.json + import Person -", "[{\"name\":\"A\"},\n {\"name\" 1}]");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kadata: import: <stdin>: Malformed JSON at line 2, column 10, \"$[1].name\": expected ':'.\n");
    r = kadata("import Nobody people.json");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kadata: import: no class Nobody in the persistent store\n");
    r = kadata("define no-such-file.json");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kadata: define: no-such-file.json: cannot be read\n");
    r = kadata("get '#9-9-9-9'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kadata: get: no object #9-9-9-9 in the persistent store\n");
}

TEST(Kadata, AHostileClassFileFailsWithoutACrash) {
    // Nested far past what the reader accepts: a failure, not a crash.
    std::string nested;
    // The brackets balance, so depth alone is at fault. The text before the nesting is 46
    // characters and each level adds 45, its brace last. Column 44956 is 46 + 998 * 45, the brace
    // of level 998; with the three brackets opened before, it is the 1001st open bracket. Changing
    // the texts or the reader's limit moves that column.
    for (int i = 0; i < 100000; ++i) nested += "\"logicalType\":\"List\",\"elementSpecification\":{";
    nested += "\"logicalType\":\"Boolean\"" + std::string(100000, '}');
    const Result r = kadata("--store :memory: define -",
                            "{\"className\":\"Deep\",\"attributes\":[{\"name\":\"a\"," + nested + "}]}");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, 72), "kadata: define: <stdin>: Malformed JSON at line 1, column 44956, \"$.attr") << r.err.substr(0, 200);
}

}  // namespace
