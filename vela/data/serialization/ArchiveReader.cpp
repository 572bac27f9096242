/*
 * Reads one value from a text archive into a Variable. loadVariable counts the nesting level, has
 * a Reader build the value in a local Variable and touches the target only after the whole value
 * has been read. The Reader takes the type code and calls the method for that type, which reads
 * its items in a fixed order; elements and members go back through the archive operator into
 * loadVariable. Classes pass through loadClassItem, which shares ArchiveReadContext with the Class
 * load at the end, so that a handle Boost created has an owner before an error is raised.
 */
#include "vela/data/serialization/ArchiveReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/DotNetDecimal.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Time.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/List.h"
#include "vela/data/accessors/Map.h"
#include "vela/data/accessors/Object.h"
#include "vela/data/accessors/Reference.h"
#include "vela/data/accessors/Sequence.h"
#include "vela/data/accessors/Set.h"
#include "vela/data/serialization/ArchiveContext.h"
#include "vela/data/serialization/ArchiveItems.h"
#include "vela/data/serialization/ArchiveSettings.h"
#include "vela/data/serialization/ArchiveUtf.h"
#include "vela/data/serialization/SerializeVariable.h"
#include "vela/data/serialization/DataSpecificationRecord.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/data_adaptor/Class.h"
#include "vela/data_adaptor/Collection.h"
#include "vela/data_adaptor/List.h"
#include "vela/data_adaptor/Map.h"
#include "vela/data_adaptor/Object.h"
#include "vela/data_adaptor/Reference.h"
#include "vela/data_adaptor/Set.h"
#include "vela/data/strings/ByteString.h"
#include "vela/data/strings/Utf16String.h"
#include "vela/data/strings/Utf32String.h"
#include "vela/data/strings/Utf8String.h"
#include "vela/data_adaptor/ByteString.h"
#include "vela/data_adaptor/Utf16String.h"
#include "vela/data_adaptor/Utf32String.h"
#include "vela/data_adaptor/Utf8String.h"
#include "vela/data_store/Factory.h"
#include "vela/data_store/FactoryAdaptors.h"
#include "vela/platform/Error.h"
#include "vela/platform/HostDateTime.h"
#include "vela/platform/HostDateTimeOffset.h"
#include "vela/platform/HostInterval.h"
#include "vela/platform/HostTime.h"
#include "vela/platform/KaId.h"
#include "vela/schema_provider/Attribute.h"
#include "vela/schema_provider/LookupClass.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

using Access = details::ValueAccess;
using Specification = boost::intrusive_ptr<DataSpecification>;

// What reading a value does to the Variable it is read into.
enum class Outcome { Unchanged, Cleared, Assigned };

// The written forms of the null values: the host's null bits without the
// low bits the writer leaves out. No valid value has them.
constexpr unsigned int NullDateTicks = kaDate::smNullTicksValue >> 1;
constexpr unsigned int NullTimeTicks = kaTime::smNullTicksValue >> 2;
constexpr unsigned long long NullDateTimeTicks = kaDateTime::smNullTicksValue >> 2;
constexpr long long NullIntervalTicks = kaInterval::smNullTicksValue >> 1;
// The offsets a date-time may have, in minutes.
constexpr int LargestOffset = 18 * 60;

// A value that T cannot hold goes to outOfRange before the cast: 200 for a signed char lies above
// 127. The cast relies on that call not returning.
template <class T>
T narrowSigned(long long value) {
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        error::Error::outOfRange(value, static_cast<long long>(std::numeric_limits<T>::min()),
                                 static_cast<long long>(std::numeric_limits<T>::max()), "value");
    return static_cast<T>(value);
}

// `what` names the item in the error, since a sign, a scale or a Guid byte is narrowed here as
// well as a plain value.
template <class T>
T narrowUnsigned(unsigned long long value, const char* what = "value") {
    if (value > std::numeric_limits<T>::max())
        error::Error::outOfRange(value, 0ULL, static_cast<unsigned long long>(std::numeric_limits<T>::max()), what);
    return static_cast<T>(value);
}

// Tested while still an int, so that no number outside Unspecified to Utc is cast to the
// enumeration.
DateTimeKind::type kindOf(int kind) {
    if (kind < DateTimeKind::Unspecified || kind > DateTimeKind::Utc)
        error::Error::outOfRange(static_cast<long long>(kind), 0LL, 2LL, "kind");
    return static_cast<DateTimeKind::type>(kind);
}

// Holds nothing but the archive reference. loadVariable makes one for each Variable, so a nested
// value has its own Reader and shares only the archive and its context.
class Reader {
public:
    explicit Reader(boost::archive::text_iarchive& archive) : archive_(archive) {}

    // The outcome is needed besides `result`, because an empty result alone could not tell
    // loadVariable whether to keep the target's value or to clear it. For "4 1 4 7", code 4 leads
    // to readInteger, which takes encoding 1, storage 4 and the value 7.
    Outcome read(Variable& result) {
        int code = 0;
        archive_ >> code;
        switch (static_cast<unsigned int>(code)) {
            case LogicalType::Boolean: return assign<bool>(result, item<bool>());
            case LogicalType::Character:
                // The character is read as a number and cut to one byte, so a negative form and
                // its unsigned twin give the same character: -23 and 233 both become 0xE9.
                return assign<char>(result, static_cast<char>(static_cast<unsigned char>(item<short>() & 0xFF)));
            case LogicalType::Integer: return readInteger(result);
            case LogicalType::Real: return readReal(result);
            case LogicalType::String: return readString(result);
            case LogicalType::Date: return readDate(result);
            case LogicalType::Time: return readTime(result);
            case LogicalType::DateTime: {
                DateTime dateTime = readDateTime();
                return assign<DateTime>(result, dateTime);
            }
            case LogicalType::DateTimeOffset: return readDateTimeOffset(result);
            case LogicalType::Interval: return readInterval(result);
            case LogicalType::Guid: return readGuid(result);
            case LogicalType::Reference: return readReference(result);
            case LogicalType::Object: return readObject(result);
            case LogicalType::List: return readList(result);
            case LogicalType::Set: return readSet(result);
            case LogicalType::Map: return readMap(result);
            case LogicalType::Attribute: return readAttribute(result);
            case LogicalType::Class: return readClass(result);
            // No items are read for these codes. The archive stays right behind the code and the
            // target is emptied.
            case 0:
            case LogicalType::Sequence:
            case LogicalType::Edge:
            case LogicalType::Walk:
            case LogicalType::Property: return Outcome::Cleared;
            default: reportArchiveValue("Type code names no archived logical type:", code);
        }
    }

private:
    // Each call consumes one item, so the order of the calls is the order of the format. Methods
    // that need several items read them into locals first, because the arguments of one function
    // call may be evaluated in any order.
    template <class T>
    T item() {
        T value{};
        archive_ >> value;
        return value;
    }

    template <class T>
    static Outcome assign(Variable& result, const T& value) {
        Access::set<T>(result, value);
        return Outcome::Assigned;
    }

    // The Variable receives the value that `adaptor` is, as a free value;
    // nothing when there is none.
    static Outcome hold(Variable& result, data_adaptor::Adaptor* adaptor) {
        if (adaptor == nullptr) return Outcome::Unchanged;
        Access::Internals::holdFree(result, adaptor);
        return Outcome::Assigned;
    }

    // The encoding must be known before the number is read, since an unsigned value above the
    // range of long long could not be read as a signed one. The storage then picks the native
    // type, and a number too large for it is refused, not wrapped.
    Outcome readInteger(Variable& result) {
        unsigned short encoding = item<unsigned short>();
        unsigned short storage = item<unsigned short>();
        if (encoding == IntegerEncoding::Signed) {
            long long value = item<long long>();
            switch (storage) {
                case IntegerStorage::Bits8: return assign<signed char>(result, narrowSigned<signed char>(value));
                case IntegerStorage::Bits16: return assign<short>(result, narrowSigned<short>(value));
                case IntegerStorage::Bits32: return assign<int>(result, narrowSigned<int>(value));
                default: return assign<long long>(result, value);
            }
        }
        unsigned long long value = item<unsigned long long>();
        // An encoding that is neither Signed nor Unsigned gives a 64-bit unsigned value, whatever
        // the storage says.
        if (encoding != IntegerEncoding::Unsigned) return assign<unsigned long long>(result, value);
        switch (storage) {
            case IntegerStorage::Bits8: return assign<unsigned char>(result, narrowUnsigned<unsigned char>(value));
            case IntegerStorage::Bits16: return assign<unsigned short>(result, narrowUnsigned<unsigned short>(value));
            case IntegerStorage::Bits32: return assign<unsigned int>(result, narrowUnsigned<unsigned int>(value));
            default: return assign<unsigned long long>(result, value);
        }
    }

    Outcome readReal(Variable& result) {
        unsigned short encoding = item<unsigned short>();
        unsigned short storage = item<unsigned short>();
        if (encoding == RealEncoding::DotNetDecimal) {
            unsigned short reserved = item<unsigned short>();
            unsigned short scale = item<unsigned short>();
            unsigned short sign = item<unsigned short>();
            unsigned int high = item<unsigned int>();
            // Carries two 32-bit words of the decimal: 4294967298, which is 2^32 + 2, passes 2 as
            // the first constructor argument and 1 as the second.
            unsigned long long low = item<unsigned long long>();
            // All items have been read by now, so a null decimal leaves the archive at the next
            // value too. The sign must fit a byte even for a null decimal, while the scale is
            // checked only for one that is not null.
            narrowUnsigned<unsigned char>(sign, "sign");
            if (reserved != 0) return assign<DotNetDecimal>(result, DotNetDecimal::Null);
            // The constructor refuses a scale above 28.
            DotNetDecimal decimal(static_cast<unsigned>(low), static_cast<unsigned>(low >> 32), high, sign != 0,
                                  narrowUnsigned<unsigned char>(scale, "scale"));
            return assign<DotNetDecimal>(result, decimal);
        }
        double value = readDouble(archive_);
        if (encoding == RealEncoding::Float && storage == RealStorage::Bits32) {
            // Only finite values are tested, because infinities and nan have float forms of their
            // own. 1e39 is finite but above FLT_MAX, about 3.4e38, and is refused here; the cast
            // could not represent it.
            if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
                error::Error::outOfRange(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX), "value");
            return assign<float>(result, static_cast<float>(value));
        }
        return assign<double>(result, value);
    }

    Outcome readString(Variable& result) {
        unsigned short encoding = item<unsigned short>();
        std::string text = readText(archive_);
        // The text has been read already, so an unknown encoding keeps the target as it was and
        // still leaves the archive at the next item.
        if (encoding != StringEncoding::Byte && encoding != StringEncoding::Utf8 &&
            encoding != StringEncoding::Utf16 && encoding != StringEncoding::Utf32)
            return Outcome::Unchanged;
        // Strings are zero-terminated: a text holding a zero would come back
        // cut short.
        if (text.find('\0') != std::string::npos)
            report(DataError::InvalidArgument, "A string's text holds a zero character", "archive");
        // The three Unicode encodings are all read from UTF-8 text, so one check before the
        // conversions below serves them all. A byte string may hold other bytes.
        if (encoding != StringEncoding::Byte && !isValidUtf8(text)) report(DataError::InvalidUtf8String);
        switch (encoding) {
            case StringEncoding::Byte: {
                ByteString string(data_store::details::createByteString());
                string.set(text.c_str());
                return hold(result, string.adaptor());
            }
            case StringEncoding::Utf8: {
                Utf8String string(data_store::details::createUtf8String());
                string.set(text.c_str());
                return hold(result, string.adaptor());
            }
            case StringEncoding::Utf16: {
                Utf16String string(data_store::details::createUtf16String());
                string.set(utf16FromUtf8(text).c_str());
                return hold(result, string.adaptor());
            }
            // Only Utf32 arrives here, since the test above has returned for unknown encodings.
            default: {
                Utf32String string(data_store::details::createUtf32String());
                string.set(utf32FromUtf8(text).c_str());
                return hold(result, string.adaptor());
            }
        }
    }

    Outcome readDate(Variable& result) {
        unsigned int t = item<unsigned int>();
        // The written null form lacks the low bits of the host's null, so it is mapped to Date()
        // by hand and not passed on as ticks. Times, date-times and intervals do the same.
        return assign<Date>(result, t == NullDateTicks ? Date() : Date(t));
    }

    Outcome readTime(Variable& result) {
        unsigned int t = item<unsigned int>();
        // The kind is checked before the null test, so even a null time needs a valid kind.
        DateTimeKind::type kind = kindOf(item<int>());
        return assign<Time>(result, t == NullTimeTicks ? Time() : Time(t, kind));
    }

    // Serves plain date-times and the first part of those with an offset. The kind comes before
    // the ticks, the reverse of readTime. For null ticks the kind is read but not checked.
    DateTime readDateTime() {
        int kind = item<int>();
        unsigned long long ticks = item<unsigned long long>();
        if (ticks == NullDateTimeTicks) return DateTime();
        // Compared as unsigned, before the cast to long long: the largest 64-bit number would
        // otherwise turn into -1 and slip under the upper limit.
        if (ticks > static_cast<unsigned long long>(kaDateTime::MaxTicks))
            error::Error::outOfRange(ticks, 0ULL, static_cast<unsigned long long>(kaDateTime::MaxTicks),
                                     "date-time ticks");
        return DateTime(static_cast<long long>(ticks), kindOf(kind));
    }

    Outcome readDateTimeOffset(Variable& result) {
        DateTime dateTime = readDateTime();
        int offset = item<int>();
        // Offsets from -1080 to 1080 minutes pass, which also makes the later cast to 16 bits
        // lossless. The offset is read and checked for a null date-time as well, so that no item
        // is left behind.
        if (offset < -LargestOffset || offset > LargestOffset)
            error::Error::outOfRange(static_cast<long long>(offset), static_cast<long long>(-LargestOffset),
                                     static_cast<long long>(LargestOffset), "offset minutes");
        if (dateTime.isNull()) return assign<DateTimeOffset>(result, DateTimeOffset());
        return assign<DateTimeOffset>(
            result, DateTimeOffset(kaDateTimeOffset::fromStoredParts(dateTime.host(), static_cast<std::int16_t>(offset))));
    }

    Outcome readInterval(Variable& result) {
        long long t = item<long long>();
        return assign<Interval>(result, t == NullIntervalTicks ? Interval::nullValue() : Interval(t));
    }

    Outcome readGuid(Variable& result) {
        Guid::Impl bytes;
        // Each byte is an item of its own; 256 is refused instead of wrapping to 0.
        for (unsigned char& byte : bytes) byte = narrowUnsigned<unsigned char>(item<unsigned short>(), "byte");
        return assign<Guid>(result, Guid(bytes));
    }

    kaId readIdentifier() {
        std::uint16_t parts[4];
        for (std::uint16_t& part : parts) part = item<unsigned short>();
        return kaId(parts[0], parts[1], parts[2], parts[3]);
    }

    // Each item decides whether another follows: the identifier is read only for a reference that
    // is neither null nor to a transient object. omitIdentifiers has to agree with the archive,
    // since with it set an identifier that is present would stay unread and be taken for the next
    // item.
    Outcome readReference(Variable& result) {
        if (item<bool>()) return Outcome::Unchanged;  // null
        if (item<bool>()) return Outcome::Unchanged;  // to a transient object
        if (ArchiveSettings::omitIdentifiers) return Outcome::Unchanged;
        Reference reference = referenceFor(readIdentifier());
        return hold(result, reference ? reference.adaptor() : nullptr);
    }

    // Two forms are read. A stored object is just an identifier to look up, and one that is not
    // found leaves the target unchanged. A transient object, or any object while identifiers are
    // omitted, is a class followed by member values, from which a new transient object is built.
    Outcome readObject(Variable& result) {
        bool transient = item<bool>();
        if (!transient && !ArchiveSettings::omitIdentifiers) {
            Object found = objectFor(readIdentifier(), false);
            return hold(result, found ? found.adaptor() : nullptr);
        }
        unsigned number = 0;
        Class objectClass = loadClassItem(archive_, number);
        Object object = createTransientObject(objectClass);
        // The archive is not asked for member names or a count: each value goes to the next member
        // that values() yields, so the order of the members is part of the format.
        Sequence values = object.values();
        while (values.next()) {
            Variable member = values.current();
            const DataSpecification* spec = member.specification();
            // No item is read for a property; reading one would take the value that belongs to the
            // next member and shift all that follow.
            if (spec != nullptr && spec->logicalType() == LogicalType::Property) continue;
            Variable value;
            archive_ >> value;
            // A value written as nothing leaves the new object's default.
            if (!value.isNull()) member = value;
        }
        return hold(result, object.adaptor());
    }

    // An element written as nothing: a reference that could not be kept
    // comes back as a null reference of the element type; anything else is
    // left for the collection to refuse.
    static void nullReferenceFor(Variable& element, DataSpecification* elementSpec) {
        // A null reference and one to a transient object both come back as Unchanged, which leaves
        // the fresh element empty. Only elements whose collection holds references are completed
        // here.
        if (!element.isNull() || elementSpec == nullptr || elementSpec->logicalType() != LogicalType::Reference)
            return;
        data_adaptor::Adaptor* adaptor = details::dataStoreAdaptorComponent(elementSpec);
        // The data pointer is null, but the specification and adaptor are those of the element
        // type, which makes a typed null instead of an empty Variable.
        if (adaptor != nullptr) Access::setVariable(element, nullptr, elementSpec, adaptor);
    }

    // Sets and maps follow the same steps: the specification record, the count, an empty
    // collection made from the specification, then the elements, each completed, validated and
    // added before the next is read. An error on the way leaves the half-built collection
    // unassigned.
    Outcome readList(Variable& result) {
        Specification spec = loadSpecificationRecord(archive_);
        unsigned long long count = item<unsigned long long>();
        List list(data_store::details::createList(spec.get()));
        DataSpecification* elementSpec = list.adaptor()->elementSpecification();
        // The count is trusted only as far as the elements that follow: each
        // is read before it takes any room.
        for (unsigned long long index = 0; index < count; ++index) {
            Variable element;
            archive_ >> element;
            nullReferenceFor(element, elementSpec);
            // Has to follow nullReferenceFor, so that a null reference is judged as one of the
            // element type and not as an empty Variable.
            list.adaptor()->validateValue(element);
            list.append(element);
        }
        return hold(result, list.adaptor());
    }

    Outcome readSet(Variable& result) {
        Specification spec = loadSpecificationRecord(archive_);
        unsigned long long count = item<unsigned long long>();
        Set set(data_store::details::createSet(spec.get()));
        DataSpecification* elementSpec = set.adaptor()->elementSpecification();
        // The count says how many elements to read; it is not compared with the size of the
        // finished set.
        for (unsigned long long index = 0; index < count; ++index) {
            Variable element;
            archive_ >> element;
            nullReferenceFor(element, elementSpec);
            set.adaptor()->validateValue(element);
            set.add(element);
        }
        return hold(result, set.adaptor());
    }

    Outcome readMap(Variable& result) {
        Specification spec = loadSpecificationRecord(archive_);
        unsigned long long count = item<unsigned long long>();
        Map map(data_store::details::createMap(spec.get()));
        DataSpecification* keySpec = map.adaptor()->keySpecification();
        DataSpecification* valueSpec = map.adaptor()->elementSpecification();
        for (unsigned long long index = 0; index < count; ++index) {
            Variable key;
            Variable value;
            // Keys and values alternate, key first. Both are read before either is checked.
            archive_ >> key;
            archive_ >> value;
            nullReferenceFor(key, keySpec);
            nullReferenceFor(value, valueSpec);
            // Key and value have specifications of their own and are validated apart; the pair is
            // added only when both have passed.
            map.adaptor()->validateKey(key);
            map.adaptor()->validateValue(value);
            map.add(key, value);
        }
        return hold(result, map.adaptor());
    }

    // An attribute is two numbers, its declaring class and its id within that class. A class or
    // attribute that cannot be found is an error here, whereas a reference or object that is not
    // found just leaves the target unchanged.
    Outcome readAttribute(Variable& result) {
        unsigned declaringClass = item<unsigned int>();
        unsigned id = item<unsigned int>();
        Class found = lookupClass(declaringClass, false);
        if (!found) report(DataError::NullAdaptor, "Class");
        Attribute attribute = found.lookupAttribute(id, 0);
        if (!attribute) reportArchiveValue("The class has no attribute numbered", id);
        return hold(result, attribute.adaptor());
    }

    Outcome readClass(Variable& result) {
        unsigned number = 0;
        Class found = loadClassItem(archive_, number);
        // An empty class has two causes that only the number tells apart: with 0 the load recorded
        // no class number and the target stays as it is, while any other number names a class that
        // the lookup did not find.
        if (!found) {
            if (number != 0) report(DataError::ClassForClassNumberNotFound, static_cast<int>(number));
            return Outcome::Unchanged;
        }
        return hold(result, found.adaptor());
    }

    boost::archive::text_iarchive& archive_;
};

}  // namespace

void loadVariable(boost::archive::text_iarchive& archive, Variable& value) {
    // Counted before the type code is read, and given back by the destructor on every way out,
    // exceptions included, so the depth is right again for the next value.
    NestingLevel level(readContext(archive).depth);
    // The value is built here and not in the target, so an error halfway through a list or object
    // leaves the caller's Variable as it was.
    Variable result;
    try {
        switch (Reader(archive).read(result)) {
            case Outcome::Unchanged: break;
            case Outcome::Cleared: value.clear(); break;
            // Into a Variable bound to a string of another encoding, the
            // assignment converts too.
            case Outcome::Assigned: value = result; break;
        }
    } catch (const std::invalid_argument& refused) {
        // The strings refuse a text they cannot convert (a byte string that
        // is not UTF-8 going into a UTF-16 list) with the standard
        // exception; an archive reports it as the library's error.
        report(DataError::InvalidArgument, refused.what(), "archive");
    }
}

// The order of steps matters: the identifier is checked before Boost uses it, the number is reset
// before the load can set it, and the handle is adopted before a waiting error is raised.
Class loadClassItem(boost::archive::text_iarchive& archive, unsigned& number) {
    ArchiveReadContext& context = readContext(archive);
    checkClassIdentifier(archive);
    // Boost does not call the Class load for a null pointer or for a class read by reference;
    // without this reset the number of an earlier class would still stand.
    context.lastClassNumber = 0;
    Class* loaded = nullptr;
    archive.register_type<Class>();
    archive >> loaded;
    context.adopt(loaded);
    // The handle has its owner by now, so throwing loses nothing. The stored error is cleared
    // first, or the next class read from this archive would raise it again.
    if (context.classError) {
        std::exception_ptr error = context.classError;
        context.classError = nullptr;
        std::rethrow_exception(error);
    }
    number = context.lastClassNumber;
    // The caller gets a copy. The handle Boost made stays with the context, because a later item
    // of the archive may refer to the same address.
    return loaded ? *loaded : Class();
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela

namespace boost {
namespace serialization {

// Boost comes here for `archive >> value`, for the outermost Variable and for each nested one,
// which is how every level gets counted.
void load(boost::archive::text_iarchive& archive, vela::data::Variable& value, unsigned int) {
    vela::data::serialization::detail::loadVariable(archive, value);
}

// Runs inside the pointer load of loadClassItem and hands its results back through the context:
// the number for the caller and an error, if one was met, to be raised later.
void load(boost::archive::text_iarchive& archive, vela::data::Class& value, unsigned int) {
    using namespace vela::data::serialization::detail;
    ArchiveReadContext& context = readContext(archive);
    // Boost made this handle and only hands it over when this returns: an
    // error raised here would lose it, so it waits until the handle is owned.
    try {
        unsigned number = 0;
        archive >> number;
        // Recorded before the lookup, so that readClass can name the number of a class that was
        // not found. A number of 0 skips the lookup and leaves the handle as Boost made it.
        context.lastClassNumber = number;
        if (number != 0) value = vela::data::lookupClass(number, false);
    } catch (...) {
        context.classError = std::current_exception();
    }
}

}  // namespace serialization
}  // namespace boost
