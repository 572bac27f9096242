// The one way to walk a value whose type is known only at run time.
//
// A Variable or a handle dispatches itself to the operation that matches its
// logical type; containers present their members between visitStart and
// visitEnd, one visitMiddle each. Returning false from visitStart skips the
// container (no members, no visitEnd); returning false from visitMiddle stops
// the walk early, and visitEnd still follows. The defaults do nothing, except
// that visitMiddle walks into the members it is given, so a plain DataVisitor
// walks a whole value tree and does nothing else. The serializers derive from
// it; applications may too.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace data {

class Attribute;
class ByteString;
class Class;
class Date;
class DateTime;
class DateTimeOffset;
class DotNetDecimal;
class Edge;
class Guid;
class Interval;
class List;
class Map;
class Object;
class Property;
class Reference;
class Sequence;
class Set;
class Time;
class Utf16String;
class Utf32String;
class Utf8String;
class Variable;
class Walk;

class VELA_API DataVisitor {
public:
    DataVisitor() = default;
    DataVisitor(const DataVisitor&) = default;
    DataVisitor& operator=(const DataVisitor&) = default;
    virtual ~DataVisitor();

    virtual void visitNull();
    virtual void visit(const Attribute& attribute);
    virtual void visit(const Property& property);
    virtual void visit(const Edge& edge);
    virtual void visit(const Reference& reference);
    virtual void visit(const Guid& value);
    virtual void visit(const Interval& value);
    virtual void visit(const DateTimeOffset& value);
    virtual void visit(const DateTime& value);
    virtual void visit(const Time& value);
    virtual void visit(const Date& value);
    virtual void visit(const Utf32String& value);
    virtual void visit(const Utf16String& value);
    virtual void visit(const Utf8String& value);
    virtual void visit(const ByteString& value);
    virtual void visit(const DotNetDecimal& value);
    virtual void visit(double value);
    virtual void visit(float value);
    virtual void visit(unsigned long long value);
    virtual void visit(unsigned int value);
    virtual void visit(unsigned short value);
    virtual void visit(unsigned char value);
    virtual void visit(long long value);
    virtual void visit(int value);
    virtual void visit(short value);
    virtual void visit(signed char value);
    virtual void visit(char value);
    virtual void visit(bool value);
    virtual void visitChar16(char16_t value);
    virtual void visitChar32(char32_t value);
    virtual bool visitStart(const Walk& walk);
    virtual bool visitStart(const Class& theClass);
    virtual bool visitStart(const Sequence& sequence);
    virtual bool visitStart(const Map& map);
    virtual bool visitStart(const Set& set);
    virtual bool visitStart(const List& list);
    virtual bool visitStart(const Object& object);
    virtual bool visitMiddle(const Walk& walk, const Edge& edge);
    virtual bool visitMiddle(const Class& theClass, const Attribute& attribute);
    virtual bool visitMiddle(const Sequence& sequence, const Variable& element);
    virtual bool visitMiddle(const Map& map, const Variable& key, const Variable& value);
    virtual bool visitMiddle(const Set& set, const Variable& element);
    virtual bool visitMiddle(const List& list, const Variable& element);
    virtual bool visitMiddle(const Object& object, const Attribute& attribute, const Variable& value);
    virtual void visitEnd(const Walk& walk);
    virtual void visitEnd(const Class& theClass);
    virtual void visitEnd(const Sequence& sequence);
    virtual void visitEnd(const Map& map);
    virtual void visitEnd(const Set& set);
    virtual void visitEnd(const List& list);
    virtual void visitEnd(const Object& object);
};

}  // namespace data
}  // namespace vela
