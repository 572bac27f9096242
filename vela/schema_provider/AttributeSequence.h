// A sequence over the attributes of a class.
//
// Class::attributes() hands one out. It yields each attribute of the class in
// order, as a Variable of the standard Attribute specification bound to the
// attribute's adaptor. Its length is the class's number of attributes when
// the sequence was made; an attribute removed since then gives a null
// Variable. The sequence keeps the class alive.
#pragma once

#include "vela/data_adaptor/Sequence.h"
#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace data_adaptor {

class Class;

class VELA_API AttributeSequence : public Sequence {
public:
    // Walks `theClass`, which must not be null.
    explicit AttributeSequence(Class* theClass);
    ~AttributeSequence() override;

    void current(data::Variable& out) const override;
    bool next() override;
    void reset() override;

private:
    data::Class class_;
    int position_;
    int count_;
    // Whether the cursor stands on an element: false before the first and
    // once next() has answered false.
    bool onElement_;
};

}  // namespace data_adaptor
}  // namespace vela
