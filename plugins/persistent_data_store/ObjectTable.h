// The table that keeps the objects of one class of the persistent schema.
//
// One table per class, named "<class name>:<class number in hex>" (with
// "kadata." before it for a name beginning with "sqlite_", which SQLite
// keeps to itself; on a server, a name longer than it keeps is cut to fit
// before the class number), with the
// column kaid (the object's identifier, also in the table objects) and one
// column per attribute, named "<attribute name>#<attribute id>" (cut to fit
// the same way, before the "#"), so that the table reads plainly in the
// sqlite3 shell or psql and a renamed attribute keeps its column. What a
// column holds, by the attribute's value type (in the types of SQLite; a
// server's are BIGINT, DOUBLE PRECISION, TEXT and BYTEA):
//  - integers of every width: INTEGER (an unsigned 64-bit value as the
//    signed number of the same bits);
//  - 32- and 64-bit floats: REAL (a NaN, which SQLite cannot hold as a
//    REAL, and a negative zero, which it gives back positive, as the BLOB
//    of its bytes; a server keeps both as numbers);
//  - every other Basic value (Boolean, Character, Decimal, dates, times,
//    intervals, Guid): a BLOB of its 16 bytes of storage, exactly;
//  - UTF-8 strings: TEXT; byte, UTF-16 and UTF-32 strings: a BLOB of their
//    code units (native byte order); a null string: NULL;
//  - references: the kaid of the target as INTEGER, NULL for none;
//  - lists, sets, maps and embedded objects: a BLOB in the value encoding of
//    ValueBlob.h.
// An attribute of any other type (a sequence, an edge, a walk, a property) has
// no column: a class with one is refused when its first object is made,
// before anything is written.
#pragma once

#include <string>
#include <vector>

#include "StoreConnection.h"
#include "vela/data/DataSpecification.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace persistent_data_store {

class ObjectTable {
public:
    enum class Kind { Integer, Real, Raw, Utf8, Bytes, Utf16, Utf32, Reference, Encoded };

    struct Column {
        std::string name;
        data::DataSpecification* specification;  // kept alive by the class
        Kind kind;
        std::string update;  // UPDATE ... SET column = ?1 WHERE kaid = ?2
    };

    // Lays out the table of `objectClass`, making it (or the columns it
    // lacks) in `connection` when they are missing. Reports
    // DataError::InvalidArgument for an attribute whose type has no column.
    ObjectTable(store::Connection& connection, const data::Class& objectClass);

    // Whether a NaN or a negative zero goes into its REAL column as its
    // bytes (the database keeps it no other way).
    bool specialsAsBytes() const { return specialsAsBytes_; }

    const std::string& name() const { return name_; }
    unsigned classNumber() const { return classNumber_; }
    // One per attribute position.
    const std::vector<Column>& columns() const { return columns_; }
    // INSERT of kaid (?1) and every column (?2 ...), in attribute order.
    const std::string& insertSql() const { return insert_; }
    // SELECT of every column, in attribute order, WHERE kaid = ?1.
    const std::string& selectSql() const { return select_; }
    // SELECT of kaid and every column, in attribute order, of the rows
    // whose kaid is from ?1 to ?2, in order.
    const std::string& rangeSql() const { return range_; }
    const std::string& deleteSql() const { return delete_; }
    // UPDATE of every column (?2 ...) WHERE kaid = ?1.
    const std::string& updateSql() const { return updateAll_; }

    // `name` as an SQL identifier.
    static std::string quoted(const std::string& name);

private:
    std::string name_;
    unsigned classNumber_;
    std::vector<Column> columns_;
    std::string insert_;
    std::string select_;
    std::string range_;
    std::string delete_;
    std::string updateAll_;
    bool specialsAsBytes_ = true;
};

}  // namespace persistent_data_store
}  // namespace vela
