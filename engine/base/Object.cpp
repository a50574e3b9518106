/*
 * Frees objects when their count reaches zero and defers releases through a shared pool.
 */
#include "engine/base/Object.h"

#include <cassert>

#include "engine/base/ReleasePool.h"

namespace engine {

void Object::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

ReleasePool& ReleasePool::shared() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    std::vector<Object*> batch;
    // Objects autoreleased during this loop land in the emptied list and wait for the next drain.
    batch.swap(pending_);
    for (Object* object : batch)
        object->release();
}

}  // namespace engine
