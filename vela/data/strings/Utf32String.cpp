/*
 * Gives clients a counted handle on a UTF-32 string, whose text is held and changed by the adaptor
 * behind it. Each operation fetches the adaptor anew through the checked accessor, and the pointer
 * type of the text argument alone selects how that text is read.
 */
#include "vela/data/strings/Utf32String.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/Utf32String.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "Utf32String";
}

Utf32String::Utf32String() = default;
Utf32String::Utf32String(data_adaptor::Utf32String* adaptor) : String(adaptor) {}
Utf32String::Utf32String(const Utf32String& other) = default;
// A moved-from handle keeps its reference, as every handle does.
Utf32String::Utf32String(Utf32String&& other) : String(static_cast<const String&>(other)) {}
Utf32String& Utf32String::operator=(const Utf32String& other) = default;
Utf32String& Utf32String::operator=(Utf32String&& other) { return *this = static_cast<const Utf32String&>(other); }
Utf32String::~Utf32String() = default;

data_adaptor::Utf32String* Utf32String::adaptor() const {
    return static_cast<data_adaptor::Utf32String*>(requireAdaptor(kHandleName));
}

const char32_t* Utf32String::get() const { return adaptor()->getImpl(); }

void Utf32String::set(const char32_t* text) { adaptor()->set(text); }

void Utf32String::append(const char32_t* text) { adaptor()->append(text); }

void Utf32String::set(const char* text) { adaptor()->set(text); }

void Utf32String::append(const char* text) { adaptor()->append(text); }

// wchar_t is a distinct type in C++, so this overload stays apart from the char32_t one even where
// both are 32 bits wide. A bare nullptr fits all three overloads and is ambiguous; null needs a
// typed pointer.
void Utf32String::set(const wchar_t* text) { adaptor()->set(text); }

void Utf32String::append(const wchar_t* text) { adaptor()->append(text); }

void Utf32String::accept(DataVisitor& visitor) {
    adaptor();
    visitor.visit(*this);
}

}  // namespace data
}  // namespace vela
