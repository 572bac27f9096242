// Date, time, date-time, date-time-with-offset, interval and GUID reads and
// writes through every encoding.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/data/ValueAccessTestSupport.h"
#include "vela/data/Date.h"
#include "vela/data/DateTime.h"
#include "vela/data/DateTimeOffset.h"
#include "vela/data/Guid.h"
#include "vela/data/Interval.h"
#include "vela/data/Time.h"

using namespace vela::data;
using namespace value_test;

namespace {

// Records carry no time-zone kind, so the values are of kind Unspecified.
const Date aDate(2024, 2, 29);
const Time aTime(13, 5, 9, 20, DateTimeKind::Unspecified);
const DateTime aDateTime(2024, 2, 29, 13, 5, 9, DateTimeKind::Unspecified);
// The last argument is the offset in minutes, read back below through offsetMinutes(), so 60 puts
// the reading 13:05:09 one hour ahead of UTC.
const DateTimeOffset anOffsetDateTime(2024, 2, 29, 13, 5, 9, 60);
const Interval anInterval(1, 2, 3, 4, 5);

// Writes the value into a Variable built from the specification and reads it back as the same T. A
// Variable built this way keeps its specification on a write, so the value has to pass through the
// encoding under test. The last check would catch a write that swapped in the standard
// specification of T instead.
template <class T>
void expectRoundTrip(const SpecPtr& spec, const T& value) {
    Variable slot(spec.get());
    Access::set<T>(slot, value);
    EXPECT_EQ(Access::get<T>(slot).compareTo(value), 0) << spec->toString() << " encoding " << spec->encoding();
    EXPECT_EQ(slot.specification(), spec.get());
}

// The template argument of encodedSpec is the number of the logical type: 64 for Date, 128 for
// Time, 256 for DateTime, 512 for DateTimeOffset and 1024 for Interval. It has to match the type
// of the value passed beside it, or the type test raises error 27 before the encoding is reached.
TEST(DateTimeAccess, EveryTypeRoundTripsThroughEveryEncoding) {
    for (DateEncoding::type e : {DateEncoding::Vela, DateEncoding::Odmg, DateEncoding::Sql, DateEncoding::NullableSql})
        expectRoundTrip(encodedSpec<64>(e), aDate);
    for (TimeEncoding::type e : {TimeEncoding::Vela, TimeEncoding::Odmg, TimeEncoding::Sql, TimeEncoding::NullableSql})
        expectRoundTrip(encodedSpec<128>(e), aTime);
    for (DateTimeEncoding::type e : {DateTimeEncoding::Vela, DateTimeEncoding::Sql, DateTimeEncoding::NullableSql})
        expectRoundTrip(encodedSpec<256>(e), aDateTime);
    // The Odmg encoding of this type has a test of its own below, which looks at offset, ticks and
    // hour separately.
    expectRoundTrip(encodedSpec<512>(DateTimeOffsetEncoding::Vela), anOffsetDateTime);
    for (IntervalEncoding::type e : {IntervalEncoding::Vela, IntervalEncoding::Odmg})
        expectRoundTrip(encodedSpec<1024>(e), anInterval);
}

// The ODMG record of a date-time with offset keeps the offset: dropping it
// would read back another instant.
TEST(DateTimeAccess, AnOdmgTimestampKeepsTheReadingAndItsOffset) {
    const SpecPtr odmg = encodedSpec<512>(DateTimeOffsetEncoding::Odmg);
    const DateTimeOffset noonInParis(2024, 6, 1, 12, 0, 0, 120);
    // The offsets cover both signs and a part of an hour: -570 minutes is nine and a half hours
    // behind UTC.
    for (const DateTimeOffset& value : {anOffsetDateTime, noonInParis, DateTimeOffset(2024, 6, 1, 12, 0, 0, -570)}) {
        Variable slot(odmg.get());
        Access::set<DateTimeOffset>(slot, value);
        const DateTimeOffset back = Access::get<DateTimeOffset>(slot);
        // Offset, ticks and hour are compared one by one, so a failure shows which part of the
        // record was lost and not just that the values differ.
        EXPECT_EQ(back.offsetMinutes(), value.offsetMinutes());
        EXPECT_EQ(back.ticks(), value.ticks());
        EXPECT_EQ(back.hour(), value.hour());
        EXPECT_EQ(back.compareTo(value), 0);
    }
    // The loop compares with the value's own accessors; this pass compares with plain numbers, so
    // an accessor that is wrong in the same way before and after the write does not go unnoticed.
    Variable slot(odmg.get());
    Access::set<DateTimeOffset>(slot, noonInParis);
    EXPECT_EQ(Access::get<DateTimeOffset>(slot).hour(), 12);
    EXPECT_EQ(Access::get<DateTimeOffset>(slot).offsetMinutes(), 120);
    // Noon at offset 120 is 10:00 UTC, two hours before noon at offset 0. If the offset were lost
    // on the way, both sides would be noon at offset 0 and compare equal.
    EXPECT_NE(Access::get<DateTimeOffset>(slot).compareTo(DateTimeOffset(2024, 6, 1, 12, 0, 0, 0)), 0);
}

TEST(DateTimeAccess, TheVelaEncodingHoldsTheHostBitsAsTheyStand) {
    const SpecPtr spec = encodedSpec<512>(DateTimeOffsetEncoding::Vela);
    // The owner supplies the buffer that the Variable is bound to, which lets the test look at the
    // stored bytes without going through a read. It is declared before the Variable and so is
    // destroyed after it.
    boost::intrusive_ptr<RawStorageAdaptor> owner(new RawStorageAdaptor(spec.get()));
    Variable bound;
    Access::setVariable(bound, owner->bytes, spec.get(), owner.get());
    Access::set<DateTimeOffset>(bound, anOffsetDateTime);
    // The comparison covers the whole object as it lies in memory, so this encoding is tied to the
    // in-memory layout of DateTimeOffset: changing its fields changes the stored form.
    EXPECT_EQ(std::memcmp(owner->bytes, &anOffsetDateTime, sizeof anOffsetDateTime), 0);

    const SpecPtr dateSpec = encodedSpec<64>(DateEncoding::Vela);
    // The same bytes are bound again under a Date specification. This time they are planted with
    // memcpy and only the read runs, the reverse of the check above.
    Access::setVariable(bound, owner->bytes, dateSpec.get(), owner.get());
    const Date stored = Date::MaxValue;
    std::memcpy(owner->bytes, &stored, sizeof stored);
    EXPECT_EQ(Access::get<Date>(bound).ticks(), 3652058u);
}

TEST(DateTimeAccess, NullValuesAndDefaults) {
    const Variable empty;
    EXPECT_TRUE(Access::get<Date>(empty).isNull());
    EXPECT_TRUE(Access::get<Time>(empty).isNull());
    EXPECT_TRUE(Access::get<DateTime>(empty).isNull());
    EXPECT_TRUE(Access::get<DateTimeOffset>(empty).isNull());
    // The interval's default is zero, but an empty Variable reads as null.
    EXPECT_TRUE(Access::get<Interval>(empty).isNull());

    // A null date survives the nullable SQL record.
    const SpecPtr nullable = encodedSpec<64>(DateEncoding::NullableSql);
    Variable slot(nullable.get());
    // A default-constructed Date is the null date, so this writes a null and does not leave the
    // slot unwritten.
    Access::set<Date>(slot, Date());
    EXPECT_TRUE(Access::get<Date>(slot).isNull());

    // A Compare-level date without encoding reads as the default and refuses
    // a write it could not store.
    const SpecPtr unencoded = DataSpecificationBuilder<64>().build(DataSpecificationLevel::Compare);
    Variable loose(unencoded.get());
    // The read that follows must still give a null date. Had any part of aDate been stored, it
    // would show there.
    EXPECT_EQ(raised([&] { Access::set<Date>(loose, aDate); }),
              "36: Values without a known encoding and storage cannot be written: specification.");
    EXPECT_TRUE(Access::get<Date>(loose).isNull());
}

TEST(DateTimeAccess, FreeWritesTakeTheStandardSpecification) {
    // A Variable without a specification takes the one of the written type. The second write
    // changes the type from Time to Interval without an error, where a Variable built from a Time
    // specification would refuse it, as the next test shows.
    Variable free;
    Access::set<Time>(free, aTime);
    EXPECT_EQ(free.specification(), SpecificationForBase<Time>::get());
    Access::set<Interval>(free, anInterval);
    EXPECT_EQ(free.specification(), SpecificationForBase<Interval>::get());
    EXPECT_EQ(Access::get<Interval>(free).compareTo(anInterval), 0);
}

TEST(DateTimeAccess, EachTypeAcceptsOnlyItsOwnLogicalType) {
    Variable time(SpecificationForBase<Time>::get());
    // The message names the type of the Variable first and the type asked for second, and the
    // write below keeps that order.
    EXPECT_EQ(raised([&] { Access::get<Date>(time); }), "27: Provided value is a Time, but must be a Date.");
    EXPECT_EQ(raised([&] { Access::set<DateTime>(time, aDateTime); }),
              "27: Provided value is a Time, but must be a DateTime.");
    Variable number(SpecificationForBase<int>::get());
    EXPECT_EQ(raised([&] { Access::get<Guid>(number); }), "27: Provided value is a Int32, but must be a Guid.");
}

TEST(GuidAccess, SixteenBytesInStorageOrder) {
    // The value is a new one on each run, so the checks compare with its own bytes and not with a
    // fixed pattern.
    const Guid id = Guid::create();
    const SpecPtr spec = SpecificationForBase<Guid>::get();
    boost::intrusive_ptr<RawStorageAdaptor> owner(new RawStorageAdaptor(spec.get()));
    Variable bound;
    Access::setVariable(bound, owner->bytes, spec.get(), owner.get());
    Access::set<Guid>(bound, id);
    EXPECT_EQ(std::memcmp(owner->bytes, id.impl().data, 16), 0);
    EXPECT_EQ(Access::get<Guid>(bound), id);

    // An empty Variable raises no error here: it reads as the default-constructed Guid.
    EXPECT_EQ(Access::get<Guid>(Variable()), Guid());
    // Without the Binary 128-bit layout a GUID reads as sixteen zero bytes
    // and cannot be written.
    const SpecPtr loose = DataSpecificationBuilder<2048>().build(DataSpecificationLevel::Compare);
    // The refused write and the read use the same slot, so the default read afterwards also shows
    // that no part of id was stored.
    Variable looseSlot(loose.get());
    EXPECT_EQ(raised([&] { Access::set<Guid>(looseSlot, id); }),
              "36: Values without a known encoding and storage cannot be written: specification.");
    EXPECT_EQ(Access::get<Guid>(looseSlot), Guid());
}

}  // namespace
