/*
 * Wraps a UTF-8 string adaptor in a counted handle that stores no text itself. Both char and
 * wchar_t text go to the adaptor's own set and append, so encoding checks and change events happen
 * there and not in the handle.
 */
#include "vela/data/strings/Utf8String.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Utf8String.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Utf8String";
}

Utf8String::Utf8String() = default;
Utf8String::Utf8String(data_adaptor::Utf8String* adaptor) : String(adaptor) {}
Utf8String::Utf8String(const Utf8String& other) = default;
// A moved-from handle keeps its reference, as every handle does.
Utf8String::Utf8String(Utf8String&& other) : String(static_cast<const String&>(other)) {}
Utf8String& Utf8String::operator=(const Utf8String& other) = default;
// The cast to const selects the copy assignment, so the source stays usable and both handles end
// up on the same adaptor.
Utf8String& Utf8String::operator=(Utf8String&& other) { return *this = static_cast<const Utf8String&>(other); }
Utf8String::~Utf8String() = default;

data_adaptor::Utf8String* Utf8String::adaptor() const {
    return static_cast<data_adaptor::Utf8String*>(requireAdaptor(kHandleName));
}

const char* Utf8String::get() const { return adaptor()->getImpl(); }

void Utf8String::set(const char* text) { adaptor()->set(text); }

void Utf8String::append(const char* text) { adaptor()->append(text); }

void Utf8String::set(const wchar_t* text) { adaptor()->set(text); }

void Utf8String::append(const wchar_t* text) { adaptor()->append(text); }

void Utf8String::accept(DataVisitor& visitor) {
    adaptor();
    visitor.visit(*this);
}

}  // namespace data
}  // namespace vela
