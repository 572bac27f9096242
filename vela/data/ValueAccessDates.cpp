// Typed reads and writes of the date and time types and of GUIDs.
//
// The VELA encoding stores the host value's own bits and is copied as it
// stands; the ODMG and SQL encodings store the host library's records, which
// are converted on every access. A value lives in 16 bytes (a Variable's own
// storage, an attribute or element slot), so every record must fit in 16
// bytes; the build refuses one that does not rather than let a write run past
// the slot.

#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/platform/DateTimeRecords.h"

namespace vela {
namespace data {
namespace details {

namespace {

// Compared against record sizes at compile time only; no buffer here takes its size from it.
// Exactly 16 bytes passes, 17 stops the build.
constexpr std::size_t ValueSlotSize = 16;

// A host value of type T read from a stored Record, or written into one.
template <class T, class Record>
T readRecord(const void* address) {
    // The test runs once per record type named in a table below, so adding an encoding with too
    // large a record fails at its own `readRecord` or `writeRecord` call.
    static_assert(sizeof(Record) <= ValueSlotSize, "a stored record must fit in a value slot");
    // The record is copied out to a local before T's constructor sees it, because the slot may not
    // be aligned for Record and must not be read through a Record pointer.
    return T(loadRaw<Record>(address));
}

// Converts into a local record and copies it to the slot last, so a conversion that throws leaves
// the stored bytes as they were. Only sizeof(Record) bytes are written: a record of 6 bytes leaves
// bytes 6 to 15 of the slot untouched.
template <class T, class Record>
void writeRecord(void* address, const T& value) {
    static_assert(sizeof(Record) <= ValueSlotSize, "a stored record must fit in a value slot");
    // The braces keep the fields of a plain record from starting indeterminate, so whatever
    // `convert` leaves alone is not stored as stray memory.
    Record record{};
    value.convert(record);
    storeRaw(address, record);
}

// One table per type: which encoding stores which record.
template <class T>
struct DateTimeLayout;

// Each table offers the same four members, which `getDateTime` and `setDateTime` rely on; a type
// without a table does not compile. The cases of `read` and `write` must name the same record for
// an encoding, or a stored value would be read back through the wrong layout.
template <>
struct DateTimeLayout<Date> {
    static constexpr LogicalType::type logicalType = LogicalType::Date;
    static Date empty() { return Date(); }
    // An encoding outside the cases gives the empty value without touching the address, so reading
    // is lenient where `write` refuses.
    static Date read(const void* address, const DataSpecification& spec) {
        switch (spec.encoding()) {
            case DateEncoding::Vela: return loadRaw<Date>(address);
            case DateEncoding::Odmg: return readRecord<Date, d_Date>(address);
            case DateEncoding::Sql: return readRecord<Date, kaSQLdate>(address);
            case DateEncoding::NullableSql: return readRecord<Date, kaSQLnull_date>(address);
            default: return empty();
        }
    }
    static void write(void* address, const DataSpecification& spec, const Date& value) {
        switch (spec.encoding()) {
            case DateEncoding::Vela: storeRaw(address, value); break;
            case DateEncoding::Odmg: writeRecord<Date, d_Date>(address, value); break;
            case DateEncoding::Sql: writeRecord<Date, kaSQLdate>(address, value); break;
            case DateEncoding::NullableSql: writeRecord<Date, kaSQLnull_date>(address, value); break;
            // Does not return, so the caller never takes an unknown encoding for a completed
            // store.
            default: reportUnknownLayout();
        }
    }
};

template <>
struct DateTimeLayout<Time> {
    static constexpr LogicalType::type logicalType = LogicalType::Time;
    static Time empty() { return Time(); }
    // The case labels are those of TimeEncoding: the number in `encoding()` has a meaning only
    // together with the logical type, which the caller has to have settled before coming here.
    static Time read(const void* address, const DataSpecification& spec) {
        switch (spec.encoding()) {
            case TimeEncoding::Vela: return loadRaw<Time>(address);
            case TimeEncoding::Odmg: return readRecord<Time, d_Time>(address);
            case TimeEncoding::Sql: return readRecord<Time, kaSQLtime>(address);
            case TimeEncoding::NullableSql: return readRecord<Time, kaSQLnull_time>(address);
            default: return empty();
        }
    }
    static void write(void* address, const DataSpecification& spec, const Time& value) {
        switch (spec.encoding()) {
            case TimeEncoding::Vela: storeRaw(address, value); break;
            case TimeEncoding::Odmg: writeRecord<Time, d_Time>(address, value); break;
            case TimeEncoding::Sql: writeRecord<Time, kaSQLtime>(address, value); break;
            case TimeEncoding::NullableSql: writeRecord<Time, kaSQLnull_time>(address, value); break;
            default: reportUnknownLayout();
        }
    }
};

// There is no ODMG case for this type, so any encoding besides these three reads as `DateTime()`
// and is refused on write.
template <>
struct DateTimeLayout<DateTime> {
    static constexpr LogicalType::type logicalType = LogicalType::DateTime;
    static DateTime empty() { return DateTime(); }
    static DateTime read(const void* address, const DataSpecification& spec) {
        switch (spec.encoding()) {
            case DateTimeEncoding::Vela: return loadRaw<DateTime>(address);
            case DateTimeEncoding::Sql: return readRecord<DateTime, kaSQLtimestamp>(address);
            case DateTimeEncoding::NullableSql: return readRecord<DateTime, kaSQLnull_timestamp>(address);
            default: return empty();
        }
    }
    static void write(void* address, const DataSpecification& spec, const DateTime& value) {
        switch (spec.encoding()) {
            case DateTimeEncoding::Vela: storeRaw(address, value); break;
            case DateTimeEncoding::Sql: writeRecord<DateTime, kaSQLtimestamp>(address, value); break;
            case DateTimeEncoding::NullableSql:
                writeRecord<DateTime, kaSQLnull_timestamp>(address, value);
                break;
            default: reportUnknownLayout();
        }
    }
};

// The ODMG timestamp record of a date-time-with-offset holds the date-time
// reading alone: it reads back with offset 0.
template <>
struct DateTimeLayout<DateTimeOffset> {
    static constexpr LogicalType::type logicalType = LogicalType::DateTimeOffset;
    static DateTimeOffset empty() { return DateTimeOffset(); }
    static DateTimeOffset read(const void* address, const DataSpecification& spec) {
        switch (spec.encoding()) {
            // The raw copy brings back the whole host value, offset included, without passing
            // through a DateTime.
            case DateTimeOffsetEncoding::Vela: return loadRaw<DateTimeOffset>(address);
            case DateTimeOffsetEncoding::Odmg: return fromTimestamp(address);
            default: return empty();
        }
    }
    static void write(void* address, const DataSpecification& spec, const DateTimeOffset& value) {
        switch (spec.encoding()) {
            case DateTimeOffsetEncoding::Vela: storeRaw(address, value); break;
            case DateTimeOffsetEncoding::Odmg: toTimestamp(address, value); break;
            default: reportUnknownLayout();
        }
    }

private:
    // The record keeps the reading and its offset, so the value reads back
    // as the same instant.
    static DateTimeOffset fromTimestamp(const void* address) {
        const d_Timestamp record = loadRaw<d_Timestamp>(address);
        const DateTime reading(record);
        // Tested before the offset is used: a null reading has no ticks to combine with it, so the
        // result is the empty value whatever the offset field holds.
        if (reading.isNull()) return empty();
        // A value reading 14:30 with an offset of 120 minutes was stored as those two parts, and
        // both are handed back here.
        return DateTimeOffset(reading.ticks(), record.offsetMinutes);
    }
    static void toTimestamp(void* address, const DateTimeOffset& value) {
        d_Timestamp record{};
        // Goes by way of DateTime, whose `convert` fills the timestamp record, and passes the
        // reading as it stands rather than shifted by the offset.
        DateTime(value.host().dateTime()).convert(record);
        // Set after `convert`, so that the conversion cannot overwrite it. The field is a signed
        // short: 120 and -330 are both kept as they are.
        record.offsetMinutes = static_cast<short>(value.offsetMinutes());
        storeRaw(address, record);
    }
};

template <>
struct DateTimeLayout<Interval> {
    static constexpr LogicalType::type logicalType = LogicalType::Interval;
    // An interval asks for its null value by name, so an unbound Variable or an unknown encoding
    // reads as `nullValue()`, not as a default-constructed Interval.
    static Interval empty() { return Interval::nullValue(); }
    static Interval read(const void* address, const DataSpecification& spec) {
        switch (spec.encoding()) {
            case IntervalEncoding::Vela: return loadRaw<Interval>(address);
            case IntervalEncoding::Odmg: return readRecord<Interval, d_Interval>(address);
            default: return empty();
        }
    }
    static void write(void* address, const DataSpecification& spec, const Interval& value) {
        switch (spec.encoding()) {
            case IntervalEncoding::Vela: storeRaw(address, value); break;
            case IntervalEncoding::Odmg: writeRecord<Interval, d_Interval>(address, value); break;
            default: reportUnknownLayout();
        }
    }
};

// Reads in three steps: no specification gives the empty value, a wrong logical type is reported,
// and the table then decodes by encoding. The address is fetched before the encoding is looked at,
// so a missing value address is reported even for an encoding that would read as empty.
template <class T>
T getDateTime(const Variable& variable, bool noCheck) {
    using Layout = DateTimeLayout<T>;
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return Layout::empty();
    // Logical types are bits, so one shared bit is enough. With `noCheck` the caller vouches for
    // the type; the encoding of another type would be taken for one of T's.
    if (!noCheck && (spec->logicalType() & Layout::logicalType) == 0)
        ValueAccess::Internals::reportIncompatible(variable, SpecificationForBase<T>::get());
    return Layout::read(ValueAccess::Internals::readAddress(variable), *spec);
}

template <class T>
void setDateTime(Variable& variable, const T& value) {
    using Layout = DateTimeLayout<T>;
    const DataSpecification* spec = variable.specification();
    // Matters only for a data-bound Variable; `write` ignores it for a free one, which takes T's
    // standard specification instead.
    const bool accepted = spec != nullptr && (spec->logicalType() & Layout::logicalType) != 0;
    // The standard specification is passed as a function, so it is fetched only if the Variable is
    // free or the error needs it.
    ValueAccess::Internals::write(variable, accepted, &SpecificationForBase<T>::get,
                                  [&value](void* address, const DataSpecification& layout) {
                                      // `layout` is the specification in force at the time of the
                                      // store, which for a free Variable is not the `spec` read
                                      // above. When change events apply, this runs twice, first
                                      // into a scratch buffer and then into the slot, so it must
                                      // depend on nothing but its arguments and `value`.
                                      Layout::write(address, layout, value);
                                  });
}

// Both halves are needed: the encoding alone does not say that 16 bytes are there to be copied.
bool isBinaryGuid(const DataSpecification& spec) {
    return spec.encoding() == GuidEncoding::Binary && spec.storage() == GuidStorage::Bits128;
}

}  // namespace

// Defines the public `get` and `set` of one type on top of the templates above. A new type needs
// its `DateTimeLayout` before its line in the list.
#define VELA_DATA_DATE_TIME_ACCESS(T)                                  \
    template <>                                                        \
    T ValueAccess::get<T>(const Variable& variable, bool noCheck) {    \
        return getDateTime<T>(variable, noCheck);                      \
    }                                                                  \
    template <>                                                        \
    void ValueAccess::set<T>(Variable & variable, const T& value) {    \
        setDateTime<T>(variable, value);                               \
    }
VELA_DATA_DATE_TIME_ACCESS(Date)
VELA_DATA_DATE_TIME_ACCESS(Time)
VELA_DATA_DATE_TIME_ACCESS(DateTime)
VELA_DATA_DATE_TIME_ACCESS(DateTimeOffset)
VELA_DATA_DATE_TIME_ACCESS(Interval)
#undef VELA_DATA_DATE_TIME_ACCESS

// The 16 bytes of a Binary 128-bit GUID; any other layout reads as 16 zero
// bytes and refuses writes.
template <>
Guid ValueAccess::get<Guid>(const Variable& variable, bool noCheck) {
    const DataSpecification* spec = variable.specification();
    if (spec == nullptr) return Guid();
    if (!noCheck && (spec->logicalType() & LogicalType::Guid) == 0)
        Internals::reportIncompatible(variable, SpecificationForBase<Guid>::get());
    // Comes before the address is asked for, so a GUID of another layout reads as `Guid()` even
    // when it has no value address.
    if (!isBinaryGuid(*spec)) return Guid();
    return Guid(loadRaw<Guid::Impl>(Internals::readAddress(variable)));
}

template <>
void ValueAccess::set<Guid>(Variable& variable, const Guid& value) {
    const DataSpecification* spec = variable.specification();
    const bool accepted = spec != nullptr && (spec->logicalType() & LogicalType::Guid) != 0;
    Internals::write(variable, accepted, &SpecificationForBase<Guid>::get,
                     [&value](void* address, const DataSpecification& layout) {
                         // Refuses before any byte is stored. On a write that raises events, the
                         // first run goes to the scratch buffer, so the refusal comes before the
                         // object is opened or an event is raised.
                         if (!isBinaryGuid(layout)) reportUnknownLayout();
                         storeRaw(address, value.impl());
                     });
}

}  // namespace details
}  // namespace data
}  // namespace vela
