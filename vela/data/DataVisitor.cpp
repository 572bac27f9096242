/*
 * Gives a walk over run-time typed values its default behaviour, so a subclass overrides only the
 * operations it cares about. Leaf operations ignore their value, visitStart lets the walk enter a
 * container, and visitMiddle calls accept(*this) on what it is handed, which brings nested values
 * back to this same visitor. The recursion therefore runs through visitMiddle: an override that
 * neither calls the base version nor accept cuts off everything below that member. The class keeps
 * no state of its own between calls.
 */
#include "vela/data/DataVisitor.h"

#include "vela/data/Variable.h"
#include "vela/data/accessors/Edge.h"
#include "vela/schema_provider/Attribute.h"

namespace vela {
namespace data {

DataVisitor::~DataVisitor() = default;

void DataVisitor::visitNull() {}
// In C++ a subclass that declares one visit overload hides the others from calls made through the
// subclass type. Calls through a DataVisitor reference still reach them all.
void DataVisitor::visit(const Attribute&) {}
void DataVisitor::visit(const Property&) {}
void DataVisitor::visit(const Edge&) {}
void DataVisitor::visit(const Reference&) {}
void DataVisitor::visit(const Guid&) {}
void DataVisitor::visit(const Interval&) {}
void DataVisitor::visit(const DateTimeOffset&) {}
void DataVisitor::visit(const DateTime&) {}
void DataVisitor::visit(const Time&) {}
void DataVisitor::visit(const Date&) {}
void DataVisitor::visit(const Utf32String&) {}
void DataVisitor::visit(const Utf16String&) {}
void DataVisitor::visit(const Utf8String&) {}
void DataVisitor::visit(const ByteString&) {}
void DataVisitor::visit(const DotNetDecimal&) {}
void DataVisitor::visit(double) {}
void DataVisitor::visit(float) {}
void DataVisitor::visit(unsigned long long) {}
void DataVisitor::visit(unsigned int) {}
void DataVisitor::visit(unsigned short) {}
void DataVisitor::visit(unsigned char) {}
void DataVisitor::visit(long long) {}
void DataVisitor::visit(int) {}
void DataVisitor::visit(short) {}
void DataVisitor::visit(signed char) {}
void DataVisitor::visit(char) {}
void DataVisitor::visit(bool) {}
// Has its own name because a char16_t given to the visit overloads above would be promoted and
// land in visit(int), losing the fact that it is a character.
void DataVisitor::visitChar16(char16_t) {}
void DataVisitor::visitChar32(char32_t) {}
bool DataVisitor::visitStart(const Walk&) { return true; }
bool DataVisitor::visitStart(const Class&) { return true; }
bool DataVisitor::visitStart(const Sequence&) { return true; }
bool DataVisitor::visitStart(const Map&) { return true; }
bool DataVisitor::visitStart(const Set&) { return true; }
bool DataVisitor::visitStart(const List&) { return true; }
bool DataVisitor::visitStart(const Object&) { return true; }
void DataVisitor::visitEnd(const Walk&) {}
void DataVisitor::visitEnd(const Class&) {}
void DataVisitor::visitEnd(const Sequence&) {}
void DataVisitor::visitEnd(const Map&) {}
void DataVisitor::visitEnd(const Set&) {}
void DataVisitor::visitEnd(const List&) {}
void DataVisitor::visitEnd(const Object&) {}

// The members are handed over as const references, but walking into them is
// a non-const operation of the handles and Variables.
bool DataVisitor::visitMiddle(const Class&, const Attribute& attribute) {
    // Passing *this keeps the dynamic type, so the subclass's overrides receive the nested calls.
    const_cast<Attribute&>(attribute).accept(*this);
    return true;
}

bool DataVisitor::visitMiddle(const Sequence&, const Variable& element) {
    const_cast<Variable&>(element).accept(*this);
    return true;
}

bool DataVisitor::visitMiddle(const Map&, const Variable& key, const Variable& value) {
    // The key goes before its value, and an override that pairs them relies on this order.
    const_cast<Variable&>(key).accept(*this);
    const_cast<Variable&>(value).accept(*this);
    return true;
}

bool DataVisitor::visitMiddle(const Set&, const Variable& element) {
    const_cast<Variable&>(element).accept(*this);
    return true;
}

bool DataVisitor::visitMiddle(const List&, const Variable& element) {
    const_cast<Variable&>(element).accept(*this);
    return true;
}

bool DataVisitor::visitMiddle(const Object&, const Attribute& attribute, const Variable& value) {
    // The attribute is announced first, so a visitor knows which member the following value
    // belongs to.
    const_cast<Attribute&>(attribute).accept(*this);
    const_cast<Variable&>(value).accept(*this);
    return true;
}

bool DataVisitor::visitMiddle(const Walk&, const Edge& edge) {
    const_cast<Edge&>(edge).accept(*this);
    return true;
}

}  // namespace data
}  // namespace vela
