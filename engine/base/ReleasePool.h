#pragma once

#include <vector>

namespace engine {

class Object;

// Holds the autoreleased references until the end of the current frame.
class ReleasePool {
  public:
    static ReleasePool& shared();

    void add(Object* object) { pending_.push_back(object); }
    // Releases everything added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    std::size_t size() const { return pending_.size(); }

  private:
    std::vector<Object*> pending_;
};

}  // namespace engine
