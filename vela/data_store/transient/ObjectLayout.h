// How the transient store lays out the objects of one class: the table of
// attribute values, built once per class (and shape of the class) and shared
// by every object made from it.
//
// An object keeps its attribute values in one block of raw bytes: a Basic
// value in the bytes of its own width, any other value as one counted adaptor
// pointer. The layout says, for every attribute in name order, where its
// value lies, which specification it has and which attribute adaptor it was
// made from, so that objects copy no names and a lookup through an Attribute
// handle needs no name comparison at all. It also keeps the initial bytes
// of a whole block (the date and time types start at their own defaults), so
// that a new object starts with one copy.
//
// The class holds the layout it last installed (data_adaptor::Class's store
// layout slot), and that layout serves while the class has the same shape
// number and the very attributes it was built from: a provider may delete
// an attribute, and an unactivated class may be copied over, without a new
// shape number. A layout holds the one it replaced, so that objects made
// from an older shape, and threads that are just reading the slot, never see
// a layout go. Each object holds its own layout too. A layout is immutable
// once built, and so is shared between threads without a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "vela/data/DataSpecification.h"
#include "vela/data_adaptor/Attribute.h"
#include "vela/platform/ReferenceCounted.h"

namespace vela {
namespace data_adaptor {
class Class;
}
namespace data_store {
namespace transient {

// The bytes a Basic value of `spec` takes in place: its native type's size
// where the value access knows one, else the 16 bytes that hold any Basic
// value (a date, a GUID, a layout without native type).
std::size_t basicWidthOf(const data::DataSpecification& spec);

class ObjectLayout final : public util::ReferenceCounted {
public:
    // One attribute value of the block.
    struct Slot {
        std::string name;
        // Held so that its address stays this attribute's for the layout's
        // life; compared, never called through, on the lookups.
        boost::intrusive_ptr<data_adaptor::Attribute> attribute;
        boost::intrusive_ptr<data::DataSpecification> spec;
        std::uint32_t offset;
        bool basic;
    };

    // The layout of `objectClass` as it stands now: the one the class holds
    // when it was built for the class's current shape, else a new one, which
    // the class then holds. An attribute position that holds no attribute
    // reports DataError::NullAdaptor with "Attribute"; an attribute without
    // value specification DataError::NullDataSpecification.
    static boost::intrusive_ptr<ObjectLayout> of(data_adaptor::Class& objectClass);

    ObjectLayout(const ObjectLayout&) = delete;
    ObjectLayout& operator=(const ObjectLayout&) = delete;

    const std::vector<Slot>& slots() const { return slots_; }
    std::size_t blockSize() const { return blockSize_; }
    // The bytes a new block starts with (adaptor pointers null).
    const unsigned char* initialBlock() const { return initial_.data(); }

    // The slot of the attribute called `name`, or -1. Of two attributes that
    // share a name, the first declared owns the slot.
    int find(std::string_view name) const;
    int find(const char* name) const;
    // The slot made from `attribute` itself, else the slot of its name.
    int find(const data_adaptor::Attribute& attribute) const;

private:
    ObjectLayout(data_adaptor::Class& objectClass, unsigned shape, boost::intrusive_ptr<ObjectLayout> previous);

    // Whether the class still has the attributes, in their positions, that
    // this layout was built from (the same adaptors, or adaptors of the same
    // names and value specifications).
    bool describes(data_adaptor::Class& objectClass) const;

    const char* typeName() const override;

    std::vector<Slot> slots_;  // by name
    // Every attribute of the class in its position, held so that no other
    // attribute can take its address.
    std::vector<boost::intrusive_ptr<data_adaptor::Attribute>> declared_;
    std::vector<const data_adaptor::Attribute*> attributes_;  // the slots' attributes
    // Open addressing over the attributes' addresses, as byHash_ over the
    // names: a lookup through a handle costs one probe or two.
    std::vector<std::uint32_t> byAddress_;
    // Open addressing over the names' hashes: slot index + 1, 0 for none; a
    // power of two at least twice the slots.
    std::vector<std::uint32_t> byHash_;
    std::vector<std::uint32_t> hashes_;  // of each slot's name
    std::size_t blockSize_;
    std::vector<unsigned char> initial_;
    unsigned shape_;
    boost::intrusive_ptr<ObjectLayout> previous_;
};

}  // namespace transient
}  // namespace data_store
}  // namespace vela
