// The members that describe a data specification, written into the JSON
// object or NQ block open at the time.
//
// Both syntaxes write the same members in the same order: "logicalType"
// first, then what the logical type has (encoding, storage, fixed length,
// class, nested element, key and value specifications). They differ only in
// how a member name, a text and a nested specification are written, which
// the writer type supplies (memberName, text, beginNested, endNested), and in
// the class name of an Object specification, which JSON writes with every
// character that is not a letter or digit replaced by '_'. The encoding and
// storage texts are the serializers' own. A nested specification that is
// missing is written as null. Internal to the library.
#pragma once

#include "vela/data/DataSpecification.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataSpecificationVisitor.h"
#include "vela/data/LogicalType.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

struct NumberName {
    unsigned number;
    const char* name;
};

// The name that `names` gives `number`, "Error" for any other.
template <std::size_t N>
const char* nameOf(const NumberName (&names)[N], unsigned number) {
    for (const NumberName& entry : names)
        if (entry.number == number) return entry.name;
    return "Error";
}

template <class Writer>
class SpecificationMembers : private DataSpecificationVisitor {
public:
    SpecificationMembers(Writer& writer, bool plainClassNames) : writer_(&writer), plainClassNames_(plainClassNames) {}

    void write(const DataSpecification& specification) {
        member("logicalType", LogicalType::toString(specification.logicalType()));
        visit(specification);
    }

private:
    void name(const char* memberName) {
        writer_->nextElement();
        writer_->memberName(memberName);
    }
    void member(const char* memberName, const char* text) {
        name(memberName);
        writer_->text(text);
    }
    void number(const char* memberName, unsigned long long value) {
        name(memberName);
        writer_->putNumber(value);
    }
    void nested(const char* memberName, const DataSpecification* specification) {
        name(memberName);
        if (specification == nullptr) {
            writer_->put("null");
            return;
        }
        writer_->beginNested();
        write(*specification);
        writer_->endNested();
    }
    void collectionName(const CollectionFacet* facet) {
        if (facet != nullptr && facet->collectionName() != nullptr) member("collectionName", facet->collectionName());
    }
    // The facet's class name; null when it names no class.
    static const char* classNameOf(const ObjectOrReferenceFacet* facet) {
        if (facet == nullptr || !facet->associatedClass()) return nullptr;
        return facet->associatedClassName();
    }

    void visitBoolean(unsigned short, unsigned short storage) override {
        static const NumberName names[] = {{0, "Unspecified"}, {2, "Bit"}};
        if (storage != 1) member("storage", nameOf(names, storage));
    }
    void visitCharacter(unsigned short, unsigned short storage) override {
        static const NumberName names[] = {{0, "Unspecified"}, {1, "8bit"}, {2, "16bit"}, {4, "32bit"}};
        member("storage", nameOf(names, storage));
    }
    void visitInteger(unsigned short encoding, unsigned short storage) override {
        static const NumberName encodings[] = {{0, "Unspecified"}, {1, "Signed"}, {2, "Unsigned"}};
        static const NumberName storages[] = {{0, "Unspecified"}, {1, "8bit"}, {2, "16bit"}, {4, "32bit"}, {8, "64bit"}};
        member("encoding", nameOf(encodings, encoding));
        member("storage", nameOf(storages, storage));
    }
    void visitReal(unsigned short encoding, unsigned short storage) override {
        static const NumberName encodings[] = {{0, "Unspecified"}, {1, "Float"}, {2, ".NET Decimal"}};
        static const NumberName storages[] = {{0, "Unspecified"}, {4, "32bit"}, {8, "64bit"}, {16, "128bit"}};
        member("encoding", nameOf(encodings, encoding));
        if (encoding != 2) member("storage", nameOf(storages, storage));
    }
    void visitString(unsigned short encoding, unsigned short storage, const StringFacet* facet) override {
        static const NumberName encodings[] = {{0, "Unspecified"}, {1, "Byte"}, {2, "UTF-8"}, {4, "UTF-16"}, {8, "UTF-32"}};
        static const NumberName storages[] = {{0, "Unspecified"}, {1, "Fixed"}, {4, "Optimized"}};
        member("encoding", nameOf(encodings, encoding));
        if (storage != 2) member("storage", nameOf(storages, storage));
        // The facet keeps room for the terminator as well: the length the
        // builder was given is one less.
        if (facet != nullptr && facet->fixedStorageSize() != 0)
            number("fixedLength", facet->fixedStorageSize() - 1u);
    }
    void visitDate(unsigned short encoding) override { dateOrTime(encoding); }
    void visitTime(unsigned short encoding) override { dateOrTime(encoding); }
    void dateOrTime(unsigned short encoding) {
        static const NumberName names[] = {{0, "Unspecified"}, {1, "VELA"}, {2, "ODMG"}, {4, "SQL"}, {8, "NullableSQL"}};
        member("encoding", nameOf(names, encoding));
    }
    void visitDateTime(unsigned short encoding) override {
        static const NumberName names[] = {{0, "Unspecified"}, {1, "VELA"}, {2, "SQL"}, {4, "NullableSQL"}};
        member("encoding", nameOf(names, encoding));
    }
    void visitDateTimeOffset(unsigned short encoding) override { offsetOrInterval(encoding); }
    void visitInterval(unsigned short encoding) override { offsetOrInterval(encoding); }
    void offsetOrInterval(unsigned short encoding) {
        static const NumberName names[] = {{0, "Unspecified"}, {1, "VELA"}, {2, "ODMG"}};
        member("encoding", nameOf(names, encoding));
    }
    void visitGuid(unsigned short encoding, unsigned short) override {
        static const NumberName names[] = {{0, "Unspecified"}, {1, "Binary"}};
        member("encoding", nameOf(names, encoding));
    }
    void visitReference(const ReferenceFacet* facet) override {
        member("referencedClass", classNameOf(facet));
        if (facet == nullptr) return;
        const char* inverse = facet->inverseAttributeName();
        if (inverse != nullptr && *inverse != '\0') member("inverseAttributeName", inverse);
        nested("identifierSpecification", facet->identifierSpecification());
    }
    void visitObject(const ObjectFacet* facet) override {
        const char* className = classNameOf(facet);
        name("className");
        if (className == nullptr) {
            writer_->put("null");
        } else if (plainClassNames_) {
            writer_->text(className);
        } else {
            // Letters and digits only, so the name needs no escape.
            writer_->put('"');
            for (const char* c = className; *c != '\0'; ++c) {
                const bool letterOrDigit =
                    (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
                writer_->put(letterOrDigit ? *c : '_');
            }
            writer_->put('"');
        }
    }
    void visitList(unsigned short storage, const ListFacet* facet) override {
        static const NumberName names[] = {{0, "Unspecified"}, {1, "Fixed"}, {2, "FixedSize"}, {4, "Variable"}};
        member("storage", nameOf(names, storage));
        if (facet != nullptr && facet->fixedStorageSize() != 0) number("fixedSize", facet->fixedStorageSize());
        collectionName(facet);
        nested("elementSpecification", facet ? facet->elementSpecification() : nullptr);
    }
    void visitSet(const SetFacet* facet) override {
        collectionName(facet);
        nested("elementSpecification", facet ? facet->elementSpecification() : nullptr);
    }
    void visitSequence(const SequenceFacet* facet) override {
        nested("elementSpecification", facet ? facet->elementSpecification() : nullptr);
    }
    void visitMap(const MapFacet* facet) override {
        collectionName(facet);
        nested("keySpecification", facet ? facet->keySpecification() : nullptr);
        nested("valueSpecification", facet ? facet->elementSpecification() : nullptr);
    }
    void visitEdge() override {}
    void visitWalk() override {}
    void visitProperty() override {}
    void visitAttribute() override {}
    void visitClass() override {}

    Writer* writer_;
    bool plainClassNames_;
};

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
