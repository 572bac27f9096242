// Identity of a component that reports errors.
//
// Every error names the component it comes from, so that an application that
// links several libraries of the family can tell whose error it holds. A
// component is a long-lived object; errors keep a plain pointer to it.
#pragma once

#include "vela/platform/Export.h"

namespace vela {
namespace component {

class VELA_API Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // A readable name, e.g. "Data".
    virtual const char* name() const = 0;
    // A short upper-case code, e.g. "DATA".
    virtual const char* code() const = 0;
};

}  // namespace component
}  // namespace vela
