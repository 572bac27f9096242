/*
 * Forwards the operations common to all string kinds to the adaptor that the handle holds. The
 * handle keeps no contents or lengths of its own, so each call asks the adaptor afresh and copies
 * of a handle see the same string.
 */
#include "vela/data/strings/String.h"

#include "vela/data_adaptor/Sequence.h"
#include "vela/data_adaptor/String.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "String";
}

String::String() = default;
String::String(data_adaptor::String* adaptor) : Accessor(adaptor) {}
String::String(const String& other) = default;
// A moved-from handle keeps its reference, as every handle does.
String::String(String&& other) : Accessor(static_cast<const Accessor&>(other)) {}
String& String::operator=(const String& other) = default;
// The cast selects the copy assignment, so the source is left holding its adaptor.
String& String::operator=(String&& other) { return *this = static_cast<const String&>(other); }
String::~String() = default;

data_adaptor::String* String::adaptor() const {
    // Unchecked downcast: whatever is stored in the base must be a String adaptor, as the
    // constructors ensure.
    return static_cast<data_adaptor::String*>(requireAdaptor(kHandleName));
}

unsigned long long String::length() const { return adaptor()->length(); }

unsigned long long String::size() const { return adaptor()->size(); }

unsigned long long String::capacity() const { return adaptor()->capacity(); }

unsigned long long String::fixedCapacity() const { return adaptor()->fixedCapacity(); }

bool String::empty() const { return adaptor()->empty(); }

bool String::isNull() const { return adaptor()->isNull(); }

void String::reserve(unsigned long long count) { adaptor()->reserve(count); }

void String::clear() { adaptor()->clear(); }

Sequence String::characters() const { return Sequence(adaptor()->characters()); }

}  // namespace data
}  // namespace vela
