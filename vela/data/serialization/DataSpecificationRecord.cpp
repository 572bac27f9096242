/*
 * Turns a data specification into a flat run of text archive items and builds an equal one back
 * from them. Saving and loading are mirror images: nothing in the items names or delimits them, so
 * both sides must handle the same items in the same order, and a change to one needs the same
 * change in the other. Nested specifications go through the same two functions recursively, and a
 * lone 0 ends each branch. The two string functions run this pair on an archive of their own,
 * while other callers pass in an archive that is already open.
 */
#include "vela/data/serialization/DataSpecificationRecord.h"

#include <memory>
#include <sstream>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecificationFacets.h"
#include "vela/data/DataSpecificationFactory.h"
#include "vela/data/LogicalType.h"
#include "vela/data/serialization/ArchiveContext.h"
#include "vela/data/serialization/ArchiveItems.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/schema_provider/LookupClass.h"

namespace vela {
namespace data {
namespace serialization {

namespace {

using Specification = boost::intrusive_ptr<DataSpecification>;
using Factory = details::DataSpecificationFactory;

// The logical types whose record can be read back: those with facet items,
// and those made only of bits of Basic, which have none.
bool hasRecord(unsigned int code) {
    switch (code) {
        case LogicalType::String:
        case LogicalType::Reference:
        case LogicalType::Object:
        case LogicalType::List:
        case LogicalType::Set:
        case LogicalType::Map:
        case LogicalType::Sequence: return true;
        // Several Basic bits together pass as well, because only a bit outside the mask fails the
        // test. Code 0 is kept out because in a record it stands for a missing specification.
        default: return code != 0 && (code & ~static_cast<unsigned int>(LogicalType::Basic)) == 0;
    }
}

[[noreturn]] void reportNoRecord(unsigned int code) {
    report(DataError::SpecificationSerializationNotSupported, LogicalType::toString(toLogicalType(code)));
}

std::string textOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }
// Null and empty text are both written as empty text, and both come back as null. The result
// points into `text`, so the string must outlive the call that receives the pointer.
const char* nullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// A missing facet and a facet without a class both give 0, which classNumbered turns back into an
// empty Class.
unsigned classNumberOf(const ObjectOrReferenceFacet* facet) {
    if (facet == nullptr || !facet->associatedClass()) return 0;
    return facet->associatedClassNumber();
}

// Casting a null facet gives null again, so callers need no test of their own. For a map this is
// the value specification; the key has its own accessor.
const DataSpecification* elementOf(const DataSpecificationFacet* facet) {
    auto sequenceable = dynamic_cast<const SequenceableFacet*>(facet);
    return sequenceable ? sequenceable->elementSpecification() : nullptr;
}

// 0 names no class; any other number must find one.
Class classNumbered(unsigned number) {
    if (number == 0) return Class();
    Class found = lookupClass(number, false);
    // An unknown number stops the load here, so no facet is built with an empty class in place of
    // the one that was written.
    if (!found) report(DataError::ClassForClassNumberNotFound, static_cast<int>(number));
    return found;
}

}  // namespace

namespace detail {

void saveSpecificationRecord(boost::archive::text_oarchive& archive, const DataSpecification* specification) {
    // Nested element, key, value and identifier records pass through here too, so the depth kept
    // in the archive's context covers the whole chain. It is taken before the null test, so a
    // missing nested specification also counts as a level.
    NestingLevel level(writeContext(archive).depth);
    if (specification == nullptr) {
        archive << 0;
        return;
    }
    unsigned int code = specification->logicalType();
    // Tested before the first item goes out, so an unsupported type leaves no part of its own
    // record in the archive.
    if (!hasRecord(code)) reportNoRecord(code);
    archive << static_cast<int>(code);
    archive << specification->encoding();
    archive << specification->storage();
    archive << static_cast<int>(specification->specificationLevel());

    const DataSpecificationFacet* facet = specification->facet();
    switch (code) {
        case LogicalType::String: {
            auto string = dynamic_cast<const StringFacet*>(facet);
            // The literal 0 makes the conditional at least an int; the cast restores the unsigned
            // short that the loader reads.
            archive << static_cast<unsigned short>(string ? string->fixedStorageSize() : 0);
            break;
        }
        case LogicalType::Reference: {
            auto reference = dynamic_cast<const ReferenceFacet*>(facet);
            archive << classNumberOf(reference);
            archive << textOrEmpty(reference ? reference->inverseAttributeName() : nullptr);
            saveSpecificationRecord(archive, reference ? reference->identifierSpecification() : nullptr);
            break;
        }
        case LogicalType::Object:
            archive << classNumberOf(dynamic_cast<const ObjectFacet*>(facet));
            break;
        case LogicalType::List: {
            auto list = dynamic_cast<const ListFacet*>(facet);
            archive << static_cast<unsigned short>(list ? list->fixedStorageSize() : 0);
            archive << textOrEmpty(list ? list->collectionName() : nullptr);
            saveSpecificationRecord(archive, elementOf(list));
            break;
        }
        case LogicalType::Set: {
            auto set = dynamic_cast<const SetFacet*>(facet);
            archive << textOrEmpty(set ? set->collectionName() : nullptr);
            saveSpecificationRecord(archive, elementOf(set));
            break;
        }
        case LogicalType::Map: {
            auto map = dynamic_cast<const MapFacet*>(facet);
            archive << textOrEmpty(map ? map->collectionName() : nullptr);
            // The key goes before the value, as the loader expects. A map without a facet still
            // writes every item: code, encoding, storage, level, an empty name, then 0 for the key
            // and 0 for the value.
            saveSpecificationRecord(archive, map ? map->keySpecification() : nullptr);
            saveSpecificationRecord(archive, elementOf(map));
            break;
        }
        case LogicalType::Sequence:
            saveSpecificationRecord(archive, elementOf(dynamic_cast<const SequenceFacet*>(facet)));
            break;
        default:
            // Made only of Basic bits: no facet items. A facet there would
            // carry something the record cannot.
            if (facet != nullptr) reportNoRecord(code);
            break;
    }
}

Specification loadSpecificationRecord(boost::archive::text_iarchive& archive) {
    NestingLevel nesting(readContext(archive).depth);
    int code = 0;
    archive >> code;
    // The 0 is the whole record, so nothing more may be read: the next item belongs to whatever
    // follows.
    if (code == 0) return Specification();
    unsigned int type = static_cast<unsigned int>(code);
    if (!hasRecord(type)) reportNoRecord(type);
    unsigned short encoding = 0;
    unsigned short storage = 0;
    int level = 0;
    archive >> encoding >> storage >> level;
    // The number is cast to the level enumeration at the end, so other values are refused here.
    // Encoding and storage are passed on as read.
    if (level != DataSpecificationLevel::Compare && level != DataSpecificationLevel::Access)
        reportArchiveValue("Specification level out of range:", level);

    // Stays null for the types made only of Basic bits, and is handed over to the new
    // specification at the end.
    std::unique_ptr<DataSpecificationFacet> facet;
    switch (type) {
        case LogicalType::String: {
            unsigned short fixedStorageSize = 0;
            archive >> fixedStorageSize;
            facet = Factory::stringFacet(fixedStorageSize);
            break;
        }
        case LogicalType::List: {
            unsigned short fixedStorageSize = 0;
            archive >> fixedStorageSize;
            std::string name = readText(archive);
            Specification element = loadSpecificationRecord(archive);
            // The local handle keeps the element alive during this call, which receives only a
            // plain pointer.
            facet = Factory::listFacet(element.get(), nullWhenEmpty(name), fixedStorageSize);
            break;
        }
        case LogicalType::Set: {
            std::string name = readText(archive);
            Specification element = loadSpecificationRecord(archive);
            facet = Factory::setFacet(element.get(), nullWhenEmpty(name));
            break;
        }
        case LogicalType::Map: {
            std::string name = readText(archive);
            // Key and value are read in separate statements because the order in which call
            // arguments are evaluated is not fixed; reading both inside the mapFacet call could
            // swap them.
            Specification key = loadSpecificationRecord(archive);
            Specification value = loadSpecificationRecord(archive);
            facet = Factory::mapFacet(key.get(), value.get(), nullWhenEmpty(name));
            break;
        }
        case LogicalType::Sequence: {
            Specification element = loadSpecificationRecord(archive);
            facet = Factory::sequenceFacet(element.get());
            break;
        }
        case LogicalType::Reference: {
            unsigned number = 0;
            archive >> number;
            std::string inverse = readText(archive);
            Specification identifier = loadSpecificationRecord(archive);
            // The class is looked up only after the inverse name and identifier record have been
            // read, so an error in the identifier record is reported before an unknown class
            // number.
            facet = Factory::referenceFacet(identifier.get(), classNumbered(number), nullWhenEmpty(inverse));
            break;
        }
        case LogicalType::Object: {
            unsigned number = 0;
            archive >> number;
            facet = Factory::objectFacet(classNumbered(number));
            break;
        }
        default: break;
    }
    return Factory::create(static_cast<DataSpecificationLevel::type>(level), toLogicalType(type), encoding, storage,
                           std::move(facet));
}

}  // namespace detail

std::string specificationRecordToString(const DataSpecification* specification) {
    std::stringstream text;
    {
        // The archive lives in an inner block because it still writes to the stream when it is
        // destroyed; the text is complete only after that. For a null specification the stream
        // then holds 0 and a line break, and the result is "0".
        boost::archive::text_oarchive archive(text, boost::archive::no_header);
        attachArchiveStream(archive, text);
        detail::saveSpecificationRecord(archive, specification);
    }
    std::string record = text.str();
    // The archive ends its output with a line break when it closes.
    if (!record.empty() && record.back() == '\n') record.pop_back();
    return record;
}

Specification specificationRecordFromString(const std::string& record) {
    std::stringstream text(record);
    Specification specification;
    {
        // The no_header flag has to match the one used for writing, otherwise the archive would
        // take the first items for its header.
        boost::archive::text_iarchive archive(text, boost::archive::no_header);
        attachArchiveStream(archive, text);
        specification = detail::loadSpecificationRecord(archive);
    }
    // Trailing white space is accepted, anything else is not: "0" and "0 " both give null, while
    // "0 7" raises the stream error because the 7 is left over. If the last item already ended the
    // stream, peek() still returns end of file.
    text >> std::ws;
    if (text.peek() != std::stringstream::traits_type::eof()) detail::raiseStreamError();
    return specification;
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
