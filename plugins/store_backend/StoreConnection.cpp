#include "StoreConnection.h"

namespace vela {
namespace store {

Transaction::Transaction(Connection& connection)
    : connection_(connection), open_(false), nested_(connection.inTransaction()) {
    if (nested_)
        connection_.beginNested();
    else
        connection_.begin();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        rollback();
    } catch (...) {
        // A destructor may run while an error unwinds; an unfinished
        // transaction is rolled back when its connection closes anyway.
    }
}

void Transaction::commit() {
    if (!open_) return;
    if (nested_)
        connection_.commitNested();
    else
        connection_.commit();
    open_ = false;
}

void Transaction::rollback() {
    if (!open_) return;
    open_ = false;
    // Each back end knows whether a failure has ended the transaction
    // already.
    if (nested_)
        connection_.rollbackNested();
    else
        connection_.rollback();
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace store
}  // namespace vela
