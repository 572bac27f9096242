// The report of a value kind that this build of the library cannot make.
//
// Some kinds of values (transient objects, collections, strings, references,
// edges and walks) have their store interface, their checks and their
// factories in place before the adaptors that hold them exist. Until those
// adaptors are part of the library, the operation that would make one says
// so plainly instead of returning an empty value that looks like success.
//
// Internal to the library.
#pragma once

namespace vela {
namespace data_store {

// Reports DataError::InvalidArgument as "<operation>: <what> are not
// available yet." Does not return.
[[noreturn]] void reportUnavailable(const char* operation, const char* what);

}  // namespace data_store
}  // namespace vela
