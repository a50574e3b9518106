/*
 * Ties one reference count to the lifetime of a pointer, which may be null. Building from a raw
 * pointer adds a reference and leaves the creator's own in place.
 */
#pragma once

#include <utility>

namespace engine {

// Owning pointer to an engine object: retains on hold, releases on drop.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object) : object_(object) {  // NOLINT(google-explicit-constructor)
        if (object_) object_->retain();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Ref() {
        if (object_) object_->release();
    }
    // Taking the argument by value serves copy, move and self-assignment; the old object is
    // released when the argument is destroyed.
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const Ref& other) const = default;

  private:
    T* object_ = nullptr;
};

}  // namespace engine
