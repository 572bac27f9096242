// Plain records through which dates, times, date-times and intervals are
// exchanged with ODMG bindings, SQL drivers and language bindings.
//
// The host date and time types convert to and from each of them (see
// HostDate.h, HostTime.h, HostDateTime.h, HostInterval.h). The records are
// field-by-field descriptions with no rules of their own: a conversion into a
// host type checks every field and raises an out-of-range error for any that
// is not a valid calendar or clock field. Where a record is finer than the
// host type (nanoseconds against 100-nanosecond or 100-microsecond ticks), the
// finer part is cut off toward zero. A record carries no time-zone kind; the
// host values made from one have kind Unspecified.
//
// Objects and Variables keep a value of these kinds in 16 bytes, records
// included, so every record fits in 16 bytes. Where the fields would leave
// padding, a `reserved` field takes its place: conversions set it to 0, so
// equal values give equal bytes.
#pragma once

// ODMG records.
struct d_Date {
    short year;   // 1..9999
    short month;  // 1..12
    short day;    // 1..days in that month
};

struct d_Time {
    short hour;    // 0..23
    short minute;  // 0..59
    short second;  // 0..59
    short reserved;
    int microsecond;  // 0..999999, kept to 100 microseconds
};

// The clock reading and, for a date-time with offset, the offset from UTC
// that the reading was taken in (0 for a plain date-time), so that a
// date-time with offset stored in this record reads back as the same
// instant. The calendar and clock fields are narrow so that the offset fits
// the 16 bytes of a value.
struct d_Timestamp {
    short year;
    signed char month;
    signed char day;
    signed char hour;
    signed char minute;
    signed char second;
    short offsetMinutes;  // whole minutes east of UTC, -1080..1080
    int nanosecond;       // 0..999999999, kept to 100 nanoseconds
};

// Every part carries the sign of the whole interval, as the host interval's
// own accessors do; on the way in the parts are simply added up, so they may
// also mix signs or exceed their natural range (90 minutes is fine).
struct d_Interval {
    int days;
    short hours;
    short minutes;
    short seconds;
    short reserved;
    int nanoseconds;
};

// SQL records.
struct kaSQLdate {
    short year;
    unsigned char month;
    unsigned char day;
};

struct kaSQLtime {
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char reserved;
    unsigned int fraction;  // nanoseconds, 0..999999999
};

struct kaSQLtimestamp {
    short year;
    unsigned char month;
    unsigned char day;
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char reserved;
    unsigned int fraction;  // nanoseconds, 0..999999999
};

// The nullable SQL records: when isNull is set the value fields are ignored on
// the way in and zeroed on the way out, and the host value is null.
struct kaSQLnull_date {
    kaSQLdate value;
    bool isNull;
    unsigned char reserved;
};

struct kaSQLnull_time {
    kaSQLtime value;
    bool isNull;
    unsigned char reserved[3];
};

struct kaSQLnull_timestamp {
    kaSQLtimestamp value;
    bool isNull;
    unsigned char reserved[3];
};

// Language-binding records: counts from 1970-01-01, the epoch of most runtimes.
// They describe clock readings, not instants: a date-time is counted on its own
// clock, whatever its kind, and no time-zone conversion takes place.
struct kajDate {
    long long epochDay;  // days since 1970-01-01, negative before it
};

struct kajTime {
    long long nanoOfDay;  // 0..86399999999999
};

struct kajTimestamp {
    long long epochSecond;  // whole seconds since 1970-01-01 00:00:00, negative before it
    int nano;               // 0..999999999, added to the seconds
    int reserved;
};

static_assert(sizeof(d_Date) <= 16 && sizeof(d_Time) <= 16 && sizeof(d_Timestamp) <= 16 &&
                  sizeof(d_Interval) <= 16 && sizeof(kaSQLnull_date) <= 16 && sizeof(kaSQLnull_time) <= 16 &&
                  sizeof(kaSQLnull_timestamp) <= 16 && sizeof(kajTimestamp) <= 16,
              "a date or time record must fit the 16 bytes of a value");
