/*
 * Works out where each attribute of a class lies in an object's value block and finds an
 * attribute's slot by name or by address. of() reuses the layout installed on the class while it
 * still fits and otherwise builds and offers a new one. The constructor sorts the slots by name,
 * gives them offsets, fills two hash tables and prepares the block's starting bytes. Every lookup
 * answers an index into the sorted slots, or -1. A layout's tables are not changed after
 * construction, so lookups take no lock.
 */
#include "vela/data_store/transient/ObjectLayout.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "vela/data/DataError.h"
#include "vela/data/LogicalType.h"
#include "vela/data/ValueAccess.h"
#include "vela/data/ValueAccessInternals.h"
#include "vela/data/ValueAccessNativeType.h"
#include "vela/data/Variable.h"
#include "vela/data_adaptor/Class.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The date and time types start at their own defaults rather than at zero
// bytes.
bool hasOwnDefault(data::LogicalType::type type) {
    switch (type) {
        case data::LogicalType::Date:
        case data::LogicalType::Time:
        case data::LogicalType::DateTime:
        case data::LogicalType::DateTimeOffset:
        case data::LogicalType::Interval: return true;
        default: return false;
    }
}

// FNV-1a over the name's bytes; `length` receives the count.
std::uint32_t hashOf(const char* name, std::size_t& length) {
    // Hashing and measuring take one pass over the name, which must not be null. An empty name
    // gives length 0 and the starting hash.
    std::uint32_t hash = 2166136261u;
    const char* at = name;
    for (; *at != '\0'; ++at) hash = (hash ^ static_cast<unsigned char>(*at)) * 16777619u;
    length = static_cast<std::size_t>(at - name);
    return hash;
}

std::size_t hashOf(const data_adaptor::Attribute* attribute) {
    // The low bits of the product depend only on the low bits of the address, so the upper half is
    // used, where the whole address has been mixed in.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(attribute) >> 4) * 0x9E3779B97F4A7C15ull >> 32);
}

// This must give the same result as the overload for C strings: the constructor fills the name
// table with this one and find() probes it with the other.
std::uint32_t hashOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

}  // namespace

std::size_t basicWidthOf(const data::DataSpecification& spec) {
    // Sixteen stands when no native type is reported, and it is also the upper limit, so callers
    // may use 16-byte buffers.
    std::size_t width = 16;
    data::details::withNativeType(spec, [&](auto native) {
        using T = typename decltype(native)::type;
        width = sizeof(T);
    });
    return std::min<std::size_t>(width, 16);
}

boost::intrusive_ptr<ObjectLayout> ObjectLayout::of(data_adaptor::Class& objectClass) {
    const unsigned shape = objectClass.shapeNumber();
    // Only layouts are ever installed in the slot.
    auto* installed = static_cast<ObjectLayout*>(objectClass.storeLayout());
    // The shape number is a cheap first test, and describes() then compares the attributes
    // themselves. Both must agree before the layout is shared.
    if (installed != nullptr && installed->shape_ == shape && installed->describes(objectClass))
        return boost::intrusive_ptr<ObjectLayout>(installed);
    // The new layout holds a reference to the one it replaces, so the older layout lives at least
    // as long as the newer one.
    boost::intrusive_ptr<ObjectLayout> made(
        new ObjectLayout(objectClass, shape, boost::intrusive_ptr<ObjectLayout>(installed)));
    // When another thread installed one meanwhile, this object uses its own
    // layout, which is just as good.
    objectClass.installStoreLayout(installed, made.get());
    return made;
}

ObjectLayout::ObjectLayout(data_adaptor::Class& objectClass, unsigned shape,
                           boost::intrusive_ptr<ObjectLayout> previous)
    : blockSize_(0), shape_(shape), previous_(std::move(previous)) {
    const unsigned count = objectClass.numberOfAttributes();
    std::vector<Slot> declared;
    declared.reserve(count);
    declared_.reserve(count);
    for (unsigned position = 0; position < count; ++position) {
        data_adaptor::Attribute* attribute = objectClass.attribute(position);
        if (attribute == nullptr) data::report(data::DataError::NullAdaptor, "Attribute");
        // declared_ keeps every attribute in the class's own order, including those whose name
        // repeats, because describes() compares by position. The slots are sorted and hold one
        // entry per name.
        declared_.emplace_back(attribute);
        const char* name = attribute->name();
        declared.push_back(Slot{name != nullptr ? name : "", boost::intrusive_ptr<data_adaptor::Attribute>(attribute),
                                boost::intrusive_ptr<data::DataSpecification>(attribute->attributeValueSpecification()),
                                0, false});
    }
    // Of two attributes that share a name, the first keeps the slot: the
    // sort keeps their order.
    std::stable_sort(declared.begin(), declared.end(),
                     [](const Slot& left, const Slot& right) { return left.name < right.name; });
    declared.erase(std::unique(declared.begin(), declared.end(),
                               [](const Slot& left, const Slot& right) { return left.name == right.name; }),
                   declared.end());
    slots_ = std::move(declared);
    for (Slot& slot : slots_) {
        // These plain pointers run parallel to slots_, whose references keep the attributes alive.
        attributes_.push_back(slot.attribute.get());
        if (!slot.spec) data::report(data::DataError::NullDataSpecification);
        slot.basic = data::details::isBasicType(slot.spec->logicalType());
    }

    // Adaptor pointers first, then the Basic values from the widest down, so
    // that every value lies at a multiple of its width.
    std::vector<std::size_t> order(slots_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto widthOfSlot = [&](std::size_t i) { return slots_[i].basic ? basicWidthOf(*slots_[i].spec) : sizeof(void*); };
    // With 8-byte pointers, a 4-byte value, an adaptor and an 8-byte value get offsets 16, 0 and
    // 8. Only the order of placement is sorted here; the slots themselves stay in name order,
    // which the binary search needs.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        const bool leftAdaptor = !slots_[left].basic;
        const bool rightAdaptor = !slots_[right].basic;
        if (leftAdaptor != rightAdaptor) return leftAdaptor;
        return widthOfSlot(left) > widthOfSlot(right);
    });
    for (std::size_t i : order) {
        slots_[i].offset = static_cast<std::uint32_t>(blockSize_);
        blockSize_ += widthOfSlot(i);
    }
    // The size is rounded up to a multiple of 8, so the 20 bytes of such a block become 24.
    blockSize_ = (blockSize_ + 7) / 8 * 8;

    // The tables have at least twice as many buckets as slots, so 5 slots get 16. At least half
    // the buckets stay empty, which guarantees that a probe for an unknown key comes to a stop.
    std::size_t buckets = 4;
    while (buckets < slots_.size() * 2) buckets *= 2;
    byHash_.assign(buckets, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        hashes_.push_back(hashOf(std::string_view(slots_[i].name)));
        std::size_t at = hashes_[i] & (buckets - 1);
        while (byHash_[at] != 0) at = (at + 1) & (buckets - 1);
        // Entries are stored as index plus one, because 0 marks an empty bucket.
        byHash_[at] = static_cast<std::uint32_t>(i + 1);
    }
    // The second table has the same size and the same stepping but is keyed by the attribute's
    // address, which spares a name comparison when the caller holds the very attribute.
    byAddress_.assign(buckets, 0);
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        std::size_t at = hashOf(attributes_[i]) & (buckets - 1);
        while (byAddress_[at] != 0) at = (at + 1) & (buckets - 1);
        byAddress_[at] = static_cast<std::uint32_t>(i + 1);
    }

    // Zero bytes are the starting value of adaptor pointers and of most Basic types, so only the
    // date and time slots are written below.
    initial_.assign(blockSize_, 0);
    for (const Slot& slot : slots_) {
        if (!slot.basic || !hasOwnDefault(slot.spec->logicalType())) continue;
        // The default written in the value's own layout, whatever its
        // encoding.
        data::Variable value(slot.spec.get());
        value.setToDefault();
        std::memcpy(initial_.data() + slot.offset, data::details::ValueAccess::Internals::readAddress(value),
                    basicWidthOf(*slot.spec));
    }
}

// Tells whether the class still declares the same attributes in the same order. A changed order is
// refused even if the slots would come out alike.
bool ObjectLayout::describes(data_adaptor::Class& objectClass) const {
    if (objectClass.numberOfAttributes() != declared_.size()) return false;
    for (unsigned position = 0; position < declared_.size(); ++position) {
        data_adaptor::Attribute* attribute = objectClass.attribute(position);
        const data_adaptor::Attribute* built = declared_[position].get();
        if (attribute == built) continue;
        // A provider that makes its attribute adaptors on demand hands out
        // a new one for the same attribute: the same name and value
        // specification are the same attribute.
        if (attribute == nullptr || attribute->attributeValueSpecification() != built->attributeValueSpecification())
            return false;
        const char* name = attribute->name();
        // A missing name counts as an empty one, as it did when the slots were built.
        const char* builtName = built->name();
        if (std::strcmp(name != nullptr ? name : "", builtName != nullptr ? builtName : "") != 0) return false;
    }
    return true;
}

const char* ObjectLayout::typeName() const { return "vela::data_store::transient::ObjectLayout"; }

// Binary search over the slots sorted by name. It works with the view's length, so the name needs
// no terminating zero.
int ObjectLayout::find(std::string_view name) const {
    auto found = std::lower_bound(slots_.begin(), slots_.end(), name,
                                  [](const Slot& slot, std::string_view key) { return slot.name < key; });
    return found != slots_.end() && found->name == name ? static_cast<int>(found - slots_.begin()) : -1;
}

int ObjectLayout::find(const char* name) const {
    std::size_t length = 0;
    const std::uint32_t hash = hashOf(name, length);
    const std::size_t mask = byHash_.size() - 1;
    // The probe starts at the hash's own bucket and wraps round at the end of the table. An empty
    // bucket proves the name absent, since slots are never removed.
    for (std::size_t at = hash & mask; byHash_[at] != 0; at = (at + 1) & mask) {
        const std::size_t slot = byHash_[at] - 1u;
        // Hash and length are compared first, so the bytes are read only for a likely match and
        // memcmp stays inside both names.
        if (hashes_[slot] == hash && slots_[slot].name.size() == length &&
            std::memcmp(slots_[slot].name.data(), name, length) == 0)
            return static_cast<int>(slot);
    }
    return -1;
}

// Tries the attribute's address first and falls back to its name. The second of two attributes
// sharing a name is not in the address table, so it resolves to the first one's slot.
int ObjectLayout::find(const data_adaptor::Attribute& attribute) const {
    const std::size_t mask = byAddress_.size() - 1;
    for (std::size_t at = hashOf(&attribute) & mask; byAddress_[at] != 0; at = (at + 1) & mask) {
        const std::size_t slot = byAddress_[at] - 1u;
        if (attributes_[slot] == &attribute) return static_cast<int>(slot);
    }
    // An attribute of another class object (a copy the provider activated,
    // say) goes by its name, through the names' hash.
    const char* name = attribute.name();
    return find(name != nullptr ? name : "");
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
