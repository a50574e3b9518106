/*
 * Each non-null pointer held stands for one retain: copying adds a retain, while moving passes it
 * on and leaves the source null.
 */
#pragma once

#include <utility>

namespace engine {

// Owning pointer to an engine object: retains on hold, releases on drop.
template <class T>
class Retained {
  public:
    Retained() = default;
    Retained(T* object) : object_(object) {  // NOLINT(google-explicit-constructor)
        if (object_) object_->retain();
    }
    Retained(const Retained& other) : Retained(other.object_) {}
    Retained(Retained&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Retained() {
        if (object_) object_->release();
    }
    // The by-value parameter already holds the new object, so the swap leaves the old one to be
    // released with `other`, and self-assignment is harmless.
    Retained& operator=(Retained other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const Retained& other) const = default;

  private:
    T* object_ = nullptr;
};

}  // namespace engine
