// The disk fills up in the middle of a group of changes to the SQLite store:
// the group fails with a clear error, nothing committed before is lost, the
// file stays valid, and once there is room again the next group is kept.
//
// A full disk without root or a mount: the child that runs the group lowers
// its own limit on the size of the files it writes (RLIMIT_FSIZE, the soft
// limit only, the hard one stays unlimited) to a little above what the
// store's files hold, and ignores SIGXFSZ, so that a write past the limit
// fails with EFBIG instead of ending the process. SQLite sees that write
// fail, or come up short, as the disk being full. The limit is per file: the
// group's pages go to the write-ahead log, which starts empty and hits the
// limit while the group is written. "Room again" is the child raising its
// soft limit back to the hard one, which any process may do; the store is not
// reopened for it.
//
// Two groups: one small enough to stay in SQLite's page cache until commit,
// so the commit fails, and one large enough that SQLite writes pages out
// while the group is still being made, so a change inside the group fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "data_store/ObjectTestSupport.h"
#include "store_faults/FaultTestSupport.h"
#include "vela/data/DataComponent.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_store/ChangeGroup.h"
#include "vela/data_store/Factory.h"
#include "vela/schema_provider/ClassBuilder.h"
#include "vela/schema_provider/SchemaProvider.h"

using namespace fault_test;
using object_test::Access;
using vela::data::Class;
using vela::data::Object;
using vela::data_store::ChangeGroup;
using vela::schema_provider::SchemaProvider;

namespace {

const char* const ClassName = "full.Entry";

Class entryClass() {
    SchemaProvider* provider = SchemaProvider::defaultPersistentProvider();
    if (Class found = provider->lookupClass(ClassName, false)) return found;
    Class made = vela::data::ClassBuilder(ClassName)
                     .addAttribute("n", object_test::int32())
                     .addAttribute("text", object_test::Specification(
                                               vela::data::SpecificationForBase<vela::data::Utf8String>::get()))
                     .build();
    provider->activateClass(made);
    return made;
}

std::string textOf(int n, std::size_t length) {
    std::string text = "entry " + std::to_string(n) + " ";
    text.resize(length, static_cast<char>('a' + n % 26));
    return text;
}

void make(const Class& entry, int n, std::size_t length) {
    Object o = vela::data::createPersistentObject(entry);
    object_test::write<int>(o["n"], n);
    Access::get<vela::data::Utf8String>(o["text"]).set(textOf(n, length).c_str());
}

// The numbers of the objects in the store, each checked against its text.
std::vector<int> scanned(std::size_t committedLength) {
    std::vector<int> numbers;
    vela::data::Sequence scan = vela::data::createScanSequence(0, ClassName);
    while (scan.next()) {
        Object o = Access::get<Object>(scan.current());
        const int n = Access::get<int>(o["n"]);
        if (std::string(Access::get<vela::data::Utf8String>(o["text"]).get()) != textOf(n, committedLength))
            leave(1, "the text of entry " + std::to_string(n) + " changed");
        numbers.push_back(n);
    }
    return numbers;
}

const std::size_t CommittedLength = 100;
const int Committed = 20;

std::vector<int> numbers(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
}

std::string listed(const std::vector<int>& numbers) {
    std::string out;
    for (int n : numbers) out += std::to_string(n) + " ";
    return out;
}

void commitFirstEntries() {
    const Class entry = entryClass();
    ChangeGroup group;
    for (int n = 1; n <= Committed; ++n) make(entry, n, CommittedLength);
    group.commit();
}

void setFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) leave(1, "getrlimit");
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) leave(1, "setrlimit");
}

struct GroupCase {
    const char* name;
    int objects;
    std::size_t length;
};

// In a child: the group that meets the full disk, then the group after it.
void fillTheDisk(const GroupCase& c, const std::string& store, rlim_t limit, const std::string& report) {
    ::signal(SIGXFSZ, SIG_IGN);
    const Class entry = entryClass();
    if (scanned(CommittedLength) != numbers(1, Committed)) leave(1, "the committed entries before the group");
    setFileSizeLimit(limit);
    std::string error;
    bool failedInside = false;
    std::string afterFailure;
    try {
        ChangeGroup group;
        try {
            for (int k = 0; k < c.objects; ++k) make(entry, 1000 + k, c.length);
        } catch (const vela::error::Exception& e) {
            failedInside = true;
            error = e.what();
            // The group is used on after its failure: that change must be
            // refused too, not made durable on its own.
            try {
                make(entry, 2000, CommittedLength);
                afterFailure = "kept";
            } catch (const vela::error::Exception& next) {
                afterFailure = next.what();
            }
        }
        if (!failedInside) group.commit();
    } catch (const vela::error::Exception& e) {
        if (e.error()->component() != &vela::data::DataComponent::instance()) leave(1, "not a DataError");
        error = e.what();
    }
    if (error.empty()) leave(1, "the group was kept past the limit on the file size");
    writeFile(report, error + (failedInside ? "\ninside\n" + afterFailure : "\ncommit"));
    // Still without room: what was committed reads back, and the group left nothing.
    if (scanned(CommittedLength) != numbers(1, Committed))
        leave(1, "after the failed group: " + listed(scanned(CommittedLength)));
    // Room again, and a next group is kept.
    setFileSizeLimit(RLIM_INFINITY);
    {
        ChangeGroup group;
        for (int n = Committed + 1; n <= Committed + 5; ++n) make(entry, n, CommittedLength);
        group.commit();
    }
    if (scanned(CommittedLength) != numbers(1, Committed + 5))
        leave(1, "after the next group: " + listed(scanned(CommittedLength)));
    (void)store;
}

std::size_t fileSize(const std::string& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? static_cast<std::size_t>(s.st_size) : 0;
}

TEST(FullDisk, AGroupThatMeetsAFullDiskFailsClearlyAndLosesNothingCommitted) {
    const GroupCase cases[] = {
        {"commit", 40, 2000},
        // Well past SQLite's default page cache of 2 MB.
        {"inside", 900, 8000},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("full");
        ASSERT_FALSE(folder.path().empty());
        const std::string store = folder.file("store.sqlite");
        const std::string errors = folder.file("errors.txt");
        Outcome outcome = inChild(store, errors, 60, commitFirstEntries);
        ASSERT_TRUE(outcome.ok()) << outcome.describe();
        ASSERT_EQ(sql(store, "PRAGMA integrity_check"), "ok");

        const std::size_t size = std::max(fileSize(store), fileSize(store + "-wal"));
        const rlim_t limit = static_cast<rlim_t>(size + 16 * 1024);
        const std::string report = folder.file("report.txt");
        outcome = inChild(store, errors, 120, [&] { fillTheDisk(c, store, limit, report); });
        ASSERT_TRUE(outcome.ok()) << outcome.describe();

        const std::string reported = contents(report);
        const std::string start = "The data store file \"" + store + "\" ";
        EXPECT_EQ(reported.compare(0, start.size(), start), 0) << reported;
        // SQLite's words for a write cut short, or for one that failed, with
        // the system's reason when SQLite still knows it.
        EXPECT_TRUE(reported.find("database or disk is full") != std::string::npos ||
                    reported.find("disk I/O error (File too large)") != std::string::npos ||
                    reported.find("disk I/O error (the file could not be written)") != std::string::npos)
            << reported;
        EXPECT_NE(reported.find(std::string("\n") + c.name), std::string::npos) << reported;
        // A change made in the group after its failure is refused, and says why.
        if (std::string(c.name) == "inside") {
            const std::string after = reported.substr(reported.rfind('\n') + 1);
            EXPECT_EQ(after.rfind(start + "cannot be used: an earlier failure (", 0), 0u) << reported;
            EXPECT_NE(after.find(") ended the transaction of the change group, and nothing of the group was kept"),
                      std::string::npos)
                << reported;
        }
        EXPECT_EQ(sql(store, "PRAGMA integrity_check"), "ok");
        // A fresh process finds what was committed, and only that.
        outcome = inChild(store, errors, 60, [] {
            entryClass();
            const std::vector<int> found = scanned(CommittedLength);
            if (found != numbers(1, Committed + 5)) leave(1, "found " + listed(found));
        });
        EXPECT_TRUE(outcome.ok()) << outcome.describe();
        EXPECT_EQ(sql(store, "PRAGMA integrity_check"), "ok");
    }
}

}  // namespace
