/*
 * Forwards UTF-16 string operations from a counted handle to the adaptor it refers to. Reads,
 * changes and visits all pass through adaptor(), which is where an empty handle is caught. The
 * text itself stays in the adaptor, so copies of a handle share one string.
 */
#include "vela/data/strings/Utf16String.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Utf16String.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Utf16String";
}

Utf16String::Utf16String() = default;
Utf16String::Utf16String(data_adaptor::Utf16String* adaptor) : String(adaptor) {}
Utf16String::Utf16String(const Utf16String& other) = default;
// A moved-from handle keeps its reference, as every handle does.
Utf16String::Utf16String(Utf16String&& other) : String(static_cast<const String&>(other)) {}
Utf16String& Utf16String::operator=(const Utf16String& other) = default;
Utf16String& Utf16String::operator=(Utf16String&& other) { return *this = static_cast<const Utf16String&>(other); }
Utf16String::~Utf16String() = default;

data_adaptor::Utf16String* Utf16String::adaptor() const {
    return static_cast<data_adaptor::Utf16String*>(requireAdaptor(kHandleName));
}

const char16_t* Utf16String::get() const { return adaptor()->getImpl(); }

void Utf16String::set(const char16_t* text) { adaptor()->set(text); }

void Utf16String::append(const char16_t* text) { adaptor()->append(text); }

void Utf16String::set(const char* text) { adaptor()->set(text); }

void Utf16String::append(const char* text) { adaptor()->append(text); }

void Utf16String::accept(DataVisitor& visitor) {
    // Called for its check alone, so that an empty handle is reported before the visitor is
    // reached.
    adaptor();
    visitor.visit(*this);
}

}  // namespace data
}  // namespace vela
