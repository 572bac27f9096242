// Where the store's database lives, and opening it as this system's store.
//
// Both store plug-ins (classes and objects) keep their data in one database:
// a PostgreSQL server's when the environment variable KADATA_STORE is a
// libpq connection URI (postgresql://... or postgres://..., Postgres.h), an
// SQLite file otherwise: the one KADATA_STORE names, or, when it is unset
// or empty, "store.sqlite" in the folder kaData125 of the user's data
// folder ($XDG_DATA_HOME, else ~/.local/share), made on first use.
// KADATA_STORE=:memory: gives each plug-in a private database that lives as
// long as the process. KADATA_STORE_TIMEOUT_MS bounds, in milliseconds, how
// long a call waits for another process's write (or, on a server, its lock)
// to end (default 5000); then it reports that the database is busy.
//
// A server's database is laid out as the file is (below), with the types of
// the server (Postgres.h) and the objects' identifiers taken from the
// sequence object_ids; an empty database gets the tables under a lock, so
// that two processes starting on it at once make them once.
//
// The file records what it is: the table kadata_store holds the application
// name ("kaData125") and the format version. Opening checks them, so that a
// file that is not ours, is corrupted, cannot be written or is of a newer
// format is reported with its name and the cause, and never silently made
// over. A new or empty file gets the tables of the current format, in one
// transaction, whichever plug-in opens it first. The file runs in WAL mode,
// so readers do not wait for a writer.
//
// The layout (readable with the sqlite3 shell):
//  - kadata_store(key, value): "application", "format";
//  - counters(name, value): the next class number of the schema;
//  - classes(number, name, filed_name, superclass, status, referenceable):
//    one row per class activated in the schema; filed_name is the name it is
//    found by (null once deleted);
//  - attributes(class_number, position, name, id, specification): the
//    attributes of each class, in order, with their value specification as
//    text (DataSpecificationText.h);
//  - properties(id, name, specification);
//  - objects(kaid, class_number, class_name): every persistent object, kaid
//    being the object's identifier (never handed out twice);
//  - one table per class with objects, named "<class name>:<class number in
//    hex>", with the column kaid and one column per attribute, named after
//    the attribute (see ObjectTable.h of the store plug-in).
#pragma once

#include <memory>
#include <string>

#include "Sqlite.h"
#include "StoreConnection.h"

namespace vela {
namespace store {

// A connection to the store of this process's environment (KADATA_STORE),
// checked and readied as described above: a server's or a file's.
std::unique_ptr<Connection> openStore();

}  // namespace store

namespace sqlite {

// The format this build writes and reads; a file of a higher number is
// refused.
constexpr int StoreFormatVersion = 1;

// The path the store file has for this process's environment, with the
// folders made for it (KADATA_STORE as it is when set). A folder that
// cannot be made is reported.
std::string storePath();

// A connection to the store file, checked and readied (WAL, busy timeout,
// tables of the current format). Reports the file's name and the cause of
// any failure, as described above.
std::unique_ptr<Connection> openStore();

}  // namespace sqlite
}  // namespace vela
