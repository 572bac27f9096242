#include "vela/data_adaptor/Adaptor.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "vela/data/Variable.h"
#include "vela/data_adaptor/LiveAdaptors.h"
#include "vela/data_store/DataStoreAdaptor.h"

namespace vela {
namespace data_adaptor {

namespace {

// The count is kept per thread: each thread adds and subtracts in a cell of
// its own, which only it writes (relaxed loads and stores, no locked
// instruction on the path of every adaptor made and destroyed), and the
// total is the cells of the running threads plus what the threads that have
// ended left. An adaptor made on one thread and destroyed on another counts
// in one cell and out in the other; the total is right all the same. It is
// exact once the threads that make and drop adaptors have finished, as a
// single shared count was.
struct LiveCells {
    std::mutex lock;
    std::vector<std::atomic<long long>*> running;
    // The cells of ended threads, and the changes made while a thread's own
    // cell was no longer there (its thread-exit destructors).
    std::atomic<long long> ended{0};
};

// Never destroyed: threads may end, and count, after the statics go.
LiveCells& liveCells() {
    static LiveCells* cells = new LiveCells;
    return *cells;
}

// Registers a thread's cell on first use and hands its count to `ended` when
// the thread ends.
class ThreadCell {
public:
    ThreadCell() {
        LiveCells& cells = liveCells();
        std::lock_guard<std::mutex> guard(cells.lock);
        cells.running.push_back(&count_);
    }
    ~ThreadCell();

    std::atomic<long long> count_{0};
};

// The thread's cell once made, null before it is made and after it is gone
// (then `cellGone` is set and changes go to the shared `ended`). Plain
// pointers, so that the common path is one thread-local load.
// Initial-exec: the library is loaded with the program, and the cells are
// two words.
__attribute__((tls_model("initial-exec"))) thread_local std::atomic<long long>* ownCell = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local bool cellGone = false;

ThreadCell::~ThreadCell() {
    LiveCells& cells = liveCells();
    std::lock_guard<std::mutex> guard(cells.lock);
    cells.running.erase(std::find(cells.running.begin(), cells.running.end(), &count_));
    cells.ended.fetch_add(count_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    ownCell = nullptr;
    cellGone = true;
}

std::atomic<long long>* makeOwnCell() {
    thread_local ThreadCell cell;
    ownCell = &cell.count_;
    return ownCell;
}

void countLive(long long change) {
    std::atomic<long long>* cell = ownCell;
    if (cell == nullptr) {
        if (cellGone) {
            liveCells().ended.fetch_add(change, std::memory_order_relaxed);
            return;
        }
        cell = makeOwnCell();
    }
    cell->store(cell->load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

}  // namespace

long long test_seam::liveAdaptors() {
    LiveCells& cells = liveCells();
    std::lock_guard<std::mutex> guard(cells.lock);
    long long total = cells.ended.load(std::memory_order_relaxed);
    for (const std::atomic<long long>* cell : cells.running) total += cell->load(std::memory_order_relaxed);
    return total;
}

Adaptor::Adaptor(data::DataSpecification* specification, const data_store::DataStoreAdaptor* dataStore)
    : ReferenceCounted(false), specification_(specification), dataStore_(dataStore) {
    countLive(1);
}

Adaptor::Adaptor(const Adaptor& other)
    : ReferenceCounted(other), specification_(other.specification_), dataStore_(other.dataStore_) {
    countLive(1);
}

Adaptor::~Adaptor() { countLive(-1); }

data::DataSpecification* Adaptor::specification(bool) const {
    if (specification_ == nullptr) {
        // Opening loads what a lazily filled adaptor knows; the value the
        // caller sees does not change, so this stays a const operation.
        const_cast<Adaptor*>(this)->openObject(nullptr, 0, false);
    }
    return specification_;
}

bool Adaptor::openForSequencing(int&) { return false; }

Attribute* Adaptor::attribute() const { return nullptr; }

void* Adaptor::openObject(const Attribute*, unsigned int, bool) { return nullptr; }

void Adaptor::closeObject(const Attribute*, unsigned int) {}

void* Adaptor::data(const data::Variable& variable, bool forUpdate) { return variable.data(forUpdate); }

void Adaptor::finalRelease() {
    if (dataStore_ != nullptr)
        dataStore_->release(this);
    else
        delete this;
}

}  // namespace data_adaptor
}  // namespace vela
