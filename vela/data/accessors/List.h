// The handle of a list: an ordered, indexed collection.
//
// A List handle holds one counted reference to a data_adaptor::List and
// forwards to it. Values given to insert() and append() are checked against
// the list's element specification first (DataError::NullValue for a
// Variable without specification, DataError::IncompatibleValue for one of
// another type); the store then converts them into the element type and
// reports what it refuses itself (the transient store: DataError::OutOfRange
// for an index outside the list, DataError::ListCapactityExceeded beyond a
// fixed capacity).
//
//     List numbers = createList(listOf(specificationOf<int>()));
//     numbers.append(5);                  // or numbers.append(valueOf(5))
//     Variable first = numbers[0];        // bound to the list's element
//     int five = numbers.get<int>(0);
//     for (Variable number : numbers) total += get<int>(number);
//
// Operations of the list's own kind report DataError::NullAdaptor with "List"
// on an empty handle; those of Collection with "Collection".
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "vela/data/StandardSpecifications.h"
#include "vela/data/Values.h"
#include "vela/data/Variable.h"
#include "vela/data/accessors/Collection.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class List;
}

namespace data {

class DataVisitor;
class ListIterator;

namespace details {

// A Variable bound to one element of a list for the span of one typed read
// through the list's handle (List::get). The transient store binds it
// without counting references, since the handle holds the list and the list
// its elements while the binding lives; other stores bind it as elementAt()
// does. Errors as elementAt(). Never copied out: a copy of value() is an
// ordinary counted Variable.
class VELA_API ElementBinding {
public:
    ElementBinding(const List& list, unsigned long long index);
    ~ElementBinding();

    ElementBinding(const ElementBinding&) = delete;
    ElementBinding& operator=(const ElementBinding&) = delete;

    Variable& value() { return value_; }

private:
    Variable value_;
    bool borrowed_;
};

}  // namespace details

class VELA_API List : public Collection {
public:
    List();
    // Takes one reference on `adaptor` when it is not null.
    explicit List(data_adaptor::List* adaptor);
    List(const List& other);
    List(List&& other);
    List& operator=(const List& other);
    List& operator=(List&& other);
    ~List() override;

    // Binds `out` to element `index`: writing through `out` writes into the
    // list. An index outside the list is reported by the store.
    void elementAt(unsigned long long index, Variable& out) const;

    // Element `index` in a fresh Variable bound to it; errors as elementAt.
    Variable operator[](unsigned long long index);

    // Elements that fit without growing; the fixed capacity limit (0 when
    // there is none); the fixed size (0 when there is none).
    unsigned long long capacity() const;
    unsigned long long fixedCapacity() const;
    unsigned long long fixedSize() const;

    // Makes room for `count` elements.
    void reserve(unsigned long long count);

    // Inserts `value` before element `index` (`index` equal to the size
    // appends), after checking it against the element specification.
    void insert(unsigned long long index, const Variable& value);

    // Removes element `index`; an index outside the list is reported by the
    // store.
    void remove(unsigned long long index);

    // Removes the first element equal to `value` in the order of
    // collections (Variable::compare, with a NaN equal only to a NaN). The
    // value is not checked: one of another type equals no element, and
    // nothing is removed.
    void remove(const Variable& value);

    // Appends `value`, after checking it against the element specification.
    void append(const Variable& value);

    // The same with valueOf(value): a native value or a handle.
    template <class T>
    void append(const T& value) {
        append(valueOf(value));
    }
    template <class T>
    void insert(unsigned long long index, const T& value) {
        insert(index, valueOf(value));
    }

    // Element `index` as T (vela::data::get<T>); errors as elementAt.
    template <class T>
    T get(unsigned long long index) const {
        details::ElementBinding element(*this, index);
        return vela::data::get<T>(element.value());
    }

    // Appends values[0] .. values[count - 1] in order, exactly as
    // append(value) of each in turn would: a value that is refused reports
    // what append reports, and those before it stay appended. Numbers of the
    // list's own element type (an int into a list of the standard Int32
    // specification, ...) go in as one block.
    template <class T>
    void appendValues(const T* values, std::size_t count);

    // Reads elements `first` .. `first` + `count` - 1 into out[0] ..
    // out[count - 1], exactly as get<T> of each in turn would (an index
    // outside the list reports what elementAt reports, after the elements
    // before it were read). Numbers of the list's own element type that no
    // Variable is bound to come out as one block.
    template <class T>
    void readValues(unsigned long long first, std::size_t count, T* out) const;

    // The block forms behind appendValues and readValues: the element check
    // of append for `first` (a value of the layout of all `count` values),
    // then the store's packed append; and the address of the elements when
    // they lie packed in `layout`. Each answers false or null when the store
    // does not keep the elements so; the caller then goes one by one.
    bool appendPacked(const Variable& first, const void* values, std::size_t count);
    const void* packedElements(const DataSpecification* layout, unsigned long long first, std::size_t count) const;

    // The adaptor; an empty handle reports DataError::NullAdaptor with "List".
    data_adaptor::List* adaptor() const;

    // A range-for over the elements by index, each a fresh Variable bound to
    // its element. The size is read at every step, so a list that grows
    // during the walk is walked to its new end and one that shrinks ends
    // early, as its elements() sequence would.
    ListIterator begin() const;
    ListIterator end() const;

    // visitStart(*this); unless it answers false, visitMiddle with each
    // element in index order (the size is read once) until one answers
    // false; then visitEnd(*this).
    void accept(DataVisitor& visitor) override;
};

// The iterator of a range-for over a list: an index into a handle on it.
class ListIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Variable;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Variable;

    // The end of every walk.
    ListIterator() = default;
    explicit ListIterator(const List& list) : list_(list), walking_(true) {}

    Variable operator*() const {
        Variable element;
        list_.elementAt(index_, element);
        return element;
    }
    ListIterator& operator++() {
        ++index_;
        return *this;
    }
    void operator++(int) { ++*this; }

    // Two iterators are equal when neither stands on an element: a walking
    // one stands on one while its index lies inside the list.
    bool operator==(const ListIterator& other) const { return onElement() == other.onElement(); }
    bool operator!=(const ListIterator& other) const { return onElement() != other.onElement(); }

private:
    bool onElement() const { return walking_ && index_ < list_.size(); }

    List list_;
    unsigned long long index_ = 0;
    bool walking_ = false;
};

namespace details {

// The native types whose values a list takes and gives as one block: the
// integers and the floating types, whose standard specification is their
// own in-memory layout.
template <class T>
constexpr bool isPackedNumber() {
    return std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> || std::is_same_v<T, short> ||
           std::is_same_v<T, unsigned short> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
           std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long> || std::is_same_v<T, float> ||
           std::is_same_v<T, double>;
}

}  // namespace details

template <class T>
inline void List::appendValues(const T* values, std::size_t count) {
    if (count == 0) return;
    using Native = typename details::AccessType<T>::type;
    if constexpr (details::isPackedNumber<Native>() && sizeof(Native) == sizeof(T)) {
        if (appendPacked(valueOf(values[0]), values, count)) return;
    }
    for (std::size_t i = 0; i < count; ++i) append(values[i]);
}

template <class T>
inline void List::readValues(unsigned long long first, std::size_t count, T* out) const {
    using Native = typename details::AccessType<T>::type;
    if constexpr (details::isPackedNumber<Native>() && sizeof(Native) == sizeof(T)) {
        if (count != 0) {
            if (const void* packed = packedElements(SpecificationForBase<Native>::get(), first, count)) {
                std::memcpy(out, packed, count * sizeof(T));
                return;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = get<T>(first + i);
}

inline ListIterator List::begin() const { return ListIterator(*this); }
inline ListIterator List::end() const { return ListIterator(); }

}  // namespace data
}  // namespace vela
