// The handle of a sequence: a forward cursor over values.
//
// A Sequence handle holds one counted reference to a data_adaptor::Sequence
// and forwards to it. Sequences come from collections, objects, classes
// (Class::attributes()), schema providers and stores; the handle keeps the
// cursor alive, and the cursor keeps what it walks alive.
//
//     Sequence attributes = someClass.attributes();
//     while (attributes.next()) use(attributes.current());
//     for (Variable attribute : someClass.attributes()) use(attribute);
//
// A range-for walks the sequence from where its cursor stands (a new one
// from the start) and leaves it at its end: it shares the cursor of the
// handle it walks.
#pragma once

#include <cstddef>
#include <iterator>

#include "vela/data/Variable.h"
#include "vela/data/accessors/Accessor.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data_adaptor {
class Sequence;
}

namespace data {

class SequenceIterator;

class VELA_API Sequence : public Accessor {
public:
    Sequence();
    // Takes one reference on `adaptor` when it is not null.
    explicit Sequence(data_adaptor::Sequence* adaptor);
    Sequence(const Sequence& other);
    Sequence(Sequence&& other);
    Sequence& operator=(const Sequence& other);
    Sequence& operator=(Sequence&& other);
    ~Sequence() override;

    // Moves to the next element; false when there is none. An empty handle
    // answers false and reports nothing.
    bool next();

    // Binds `out` to the current element (a null Variable when there is
    // none). An empty handle reports DataError::NullAdaptor with "Sequence".
    void current(Variable& out) const;

    // The current element in a fresh Variable; errors as current(out).
    Variable current() const;

    // Returns to the position before the first element. An empty handle
    // reports DataError::NullAdaptor with "Sequence".
    void reset();

    // Ends the walk (the cursor is reset). An empty handle reports
    // DataError::NullAdaptor with "Sequence".
    void close();

    // The adaptor; an empty handle reports DataError::NullAdaptor with
    // "Sequence".
    data_adaptor::Sequence* adaptor() const;

    // visitStart(*this); unless it answers false, visitMiddle for each
    // element until one answers false, then visitEnd(*this).
    void accept(DataVisitor& visitor) override;

    // A range-for over the elements: begin() moves to the first element not
    // yet walked; each element is a fresh Variable from current().
    SequenceIterator begin() const;
    SequenceIterator end() const;
};

// The input iterator of a range-for over a sequence: it holds a handle on
// the cursor, so that it may outlive the handle it came from.
class SequenceIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Variable;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Variable;

    // The end of every walk.
    SequenceIterator() = default;
    // Moves `sequence` to its next element.
    explicit SequenceIterator(const Sequence& sequence) : sequence_(sequence), more_(sequence_.next()) {}

    Variable operator*() const { return sequence_.current(); }
    SequenceIterator& operator++() {
        more_ = sequence_.next();
        return *this;
    }
    void operator++(int) { ++*this; }

    // Iterators differ only in whether they stand on an element.
    bool operator==(const SequenceIterator& other) const { return more_ == other.more_; }
    bool operator!=(const SequenceIterator& other) const { return more_ != other.more_; }

private:
    Sequence sequence_;
    bool more_ = false;
};

inline SequenceIterator Sequence::begin() const { return SequenceIterator(*this); }
inline SequenceIterator Sequence::end() const { return SequenceIterator(); }

}  // namespace data
}  // namespace vela
