// One change of a string kind's text through set or append, the same in
// every kind but for the unit type: when the change is announced (the
// string belongs to a store that is not transient), the checks of the text
// come first, so that a change that would be refused reports before any
// event, and the change itself then stands between the changing and the
// changed events.
//
// Internal to the library.
#pragma once

#include "vela/data/strings/StringCodec.h"
#include "vela/data_adaptor/String.h"
#include "vela/data_adaptor/detail/StringOperations.h"

namespace vela {
namespace data_adaptor {
namespace detail {

// Checks `text` with `check` (when the change is announced and there is a
// text), then makes the change with `change` between the events. A null
// text given to an append never comes here: that append changes nothing.
template <class Unit, class Check, class Change>
void changeText(String* string, bool raise, const Unit* text, bool appending, Check check, Change change) {
    if (raise && text != nullptr) check(*string, text, appending);
    StringChangeEvents events(string, raise);
    change();
    events.changed();
}

// The check of text in the string's own units (or plain ASCII): the room
// its units take.
struct RequireUnits {
    template <class Unit>
    void operator()(const String& string, const Unit* text, bool appending) const {
        requireRoom(string, unitsOf(text), appending);
    }
};

// The check of UTF-16 wchar_t text given to a UTF-8 string (`toUtf32`
// false) or a UTF-32 string (`toUtf32` true): well-formed, and the room it
// takes once converted.
template <bool toUtf32>
struct RequireUtf16 {
    void operator()(const String& string, const wchar_t* text, bool appending) const {
        const data::codec::Measure measure = data::codec::measureUtf16(text, toUtf32);
        if (!measure.valid) data::codec::throwInvalidUtf16();
        requireRoom(string, measure.targetUnits, appending);
    }
};

}  // namespace detail
}  // namespace data_adaptor
}  // namespace vela
