/*
 * Turns one Basic value into a short text and back by running it through a Boost text archive
 * without a header on a string stream. Both directions attach the stream to the archive before the
 * value passes, because the Variable code takes it from there. The writer tests the type in the
 * specification, the reader the code at the start of the text.
 */
#include "vela/data/serialization/ArchiveBasicValue.h"

#include <sstream>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/LogicalType.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data/serialization/ArchiveItems.h"
#include "vela/data/serialization/ArchiveSettings.h"
#include "vela/data/serialization/SerializeVariable.h"

namespace vela {
namespace data {
namespace serialization {

namespace {

// The single Basic types.
bool isBasicType(unsigned int type) {
    // Exactly one bit, and that one within Basic. type & (type - 1) clears the lowest set bit: 4
    // leaves 0 and passes, 6 leaves 4 and is refused as a combination.
    return type != 0 && (type & LogicalType::Basic) == type && (type & (type - 1)) == 0;
}

bool isBasicValue(const Variable& value) {
    return value.specification() != nullptr && isBasicType(value.specification()->logicalType());
}

[[noreturn]] void reportNotBasic(const Variable& value) {
    const char* text = value.specification() ? value.specification()->toString() : "NULL";
    report(DataError::IncompatibleValue, text, SpecificationForLogicalType<LogicalType::Basic>::get()->toString());
}

}  // namespace

std::string basicValueToItems(const Variable& value) {
    if (!isBasicValue(value)) reportNotBasic(value);
    // The compact layout, whatever an archive written before asked for.
    bool brief = ArchiveSettings::brief;
    bool pretty = ArchiveSettings::pretty;
    // These settings outlive the call, so the values saved above are put back on the normal path
    // and on the exception path alike.
    ArchiveSettings::brief = ArchiveSettings::pretty = false;
    std::stringstream text;
    try {
        boost::archive::text_oarchive archive(text, boost::archive::no_header);
        attachArchiveStream(archive, text);
        archive << value;
    } catch (...) {
        ArchiveSettings::brief = brief;
        ArchiveSettings::pretty = pretty;
        throw;
    }
    ArchiveSettings::brief = brief;
    ArchiveSettings::pretty = pretty;
    // Taken only after the archive's scope has closed, because Boost ends the text with a line
    // break when the archive is destroyed; that break is then removed.
    std::string items = text.str();
    if (!items.empty() && items.back() == '\n') items.pop_back();
    return items;
}

Variable basicValueFromItems(const std::string& items) {
    std::stringstream text(items);
    Variable value;
    {
        boost::archive::text_iarchive archive(text, boost::archive::no_header);
        attachArchiveStream(archive, text);
        // Only the Basic codes: anything else would make objects or
        // collections, or look classes up, for what must be a plain value.
        std::istream::pos_type start = text.tellg();
        int code = 0;
        archive >> code;
        unsigned int type = static_cast<unsigned int>(code);
        if (!isBasicType(type))
            report(DataError::IncompatibleValue, LogicalType::toString(toLogicalType(type)),
                   SpecificationForLogicalType<LogicalType::Basic>::get()->toString());
        // The code was read only to be checked. The stream goes back to where it began, since the
        // Variable reader takes the code itself.
        text.clear();
        text.seekg(start);
        archive >> value;
    }
    text >> std::ws;
    // Only white space may follow the value: in "4 1 4 7 9" the 9 is left over and raises the
    // stream error.
    if (text.peek() != std::stringstream::traits_type::eof()) detail::raiseStreamError();
    return value;
}

}  // namespace serialization
}  // namespace data
}  // namespace vela
