// Intrusive, thread-safe reference counting: the base of every counted object
// of the library (data specifications, adaptors, error objects).
//
// Counts are atomic, so two threads may share an object and release it in any
// order; nothing else about a counted object is guarded. Boost's intrusive_ptr
// finds the counting through the two free functions below.
#pragma once

#include <atomic>

#include "vela/platform/Export.h"

namespace vela {
namespace util {

class VELA_API ReferenceCounted {
public:
    // `immortal` marks an object whose storage is owned elsewhere (a static
    // object): releasing its last reference never disposes of it.
    explicit ReferenceCounted(bool immortal = false);
    ReferenceCounted(const ReferenceCounted&);             // a copy starts with no references
    ReferenceCounted& operator=(const ReferenceCounted&);  // the count is not copied
    virtual ~ReferenceCounted();

    // Takes one reference; answers the new count.
    int addRef();
    // Gives up one reference and answers the new count. When the last one goes
    // the object is disposed of through finalRelease(), unless `keepAlive` is
    // true: then the caller receives an object without references and is
    // responsible for it.
    int removeRef(bool keepAlive = false);
    // Takes one reference unless the count is 0, and answers whether it did.
    // For a table that finds counted objects by key while another thread may
    // be giving up the last reference: an object whose count has reached 0 is
    // on its way out and must not be handed out again.
    bool addRefUnlessUnreferenced();

    int referenceCount() const;
    bool isImmortal() const { return immortal_; }

    // The qualified class name of the most derived class, for diagnostics.
    const char* className() const { return typeName(); }

protected:
    // Disposal when the last reference has gone; the default deletes the object.
    virtual void finalRelease();

private:
    virtual const char* typeName() const = 0;

    std::atomic<int> count_;
    bool immortal_;
};

inline void intrusive_ptr_add_ref(ReferenceCounted* object) { object->addRef(); }
inline void intrusive_ptr_release(ReferenceCounted* object) { object->removeRef(false); }

}  // namespace util
}  // namespace vela
