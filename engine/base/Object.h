#pragma once

#include <cstdint>
#include <new>
#include <utility>

namespace engine {

// Intrusive reference counting. A new object starts with one reference owned by its
// creator; autorelease() hands that reference to the pool drained after every frame.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    void retain() { ++refs_; }
    void release();
    Object* autorelease();
    std::uint32_t referenceCount() const { return refs_; }

  private:
    std::uint32_t refs_ = 1;
};

// Builds T, runs its init with the given arguments and returns it autoreleased,
// or returns null (and frees it) when init fails.
template <class T, class... Args>
T* createInitialized(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
