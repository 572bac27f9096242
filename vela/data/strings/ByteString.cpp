/*
 * Forwards each operation on a byte string handle to its adaptor. Every access goes through
 * adaptor(), so an empty handle is reported before anything is read or changed.
 */
#include "vela/data/strings/ByteString.h"

#include "vela/data/DataVisitor.h"
#include "vela/data_adaptor/ByteString.h"

namespace vela {
namespace data {

namespace {
const char* const kHandleName = "ByteString";
}

ByteString::ByteString() = default;
ByteString::ByteString(data_adaptor::ByteString* adaptor) : String(adaptor) {}
ByteString::ByteString(const ByteString& other) = default;
// A moved-from handle keeps its reference, as every handle does.
ByteString::ByteString(ByteString&& other) : String(static_cast<const String&>(other)) {}
ByteString& ByteString::operator=(const ByteString& other) = default;
// Assigning from a temporary is a copy too, so the source keeps its adaptor.
ByteString& ByteString::operator=(ByteString&& other) { return *this = static_cast<const ByteString&>(other); }
ByteString::~ByteString() = default;

data_adaptor::ByteString* ByteString::adaptor() const {
    // The cast is unchecked; it holds because the constructors accept only a ByteString adaptor or
    // another ByteString.
    return static_cast<data_adaptor::ByteString*>(requireAdaptor(kHandleName));
}

const char* ByteString::get() const { return adaptor()->getImpl(); }

void ByteString::set(const char* text) { adaptor()->set(text); }

void ByteString::append(const char* text) { adaptor()->append(text); }

void ByteString::set(const wchar_t* text) { adaptor()->set(text); }

void ByteString::append(const wchar_t* text) { adaptor()->append(text); }

void ByteString::accept(DataVisitor& visitor) {
    // Called only for its check, so that no visitor receives an empty handle.
    adaptor();
    visitor.visit(*this);
}

}  // namespace data
}  // namespace vela
