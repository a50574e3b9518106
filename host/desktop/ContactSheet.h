#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/desktop/PictureManifest.h"

namespace engine {
class Scene;
}  // namespace engine

namespace host {

// Pages that show every picture of the manifest with its name, size and nine-slice borders: small
// pictures enlarged, large ones shrunk (the factor is printed), nine-slice ones also stretched, all
// over a checkerboard that makes transparent parts visible.
class ContactSheet {
  public:
    static constexpr engine::Size kPageSize{1080, 1920};

    explicit ContactSheet(std::vector<PictureEntry> pictures);
    std::size_t pageCount() const;
    // A new scene of kPageSize for page `index` (from 0); null past the last page.
    engine::Scene* buildPage(std::size_t index) const;

  private:
    std::vector<PictureEntry> pictures_;
};

}  // namespace host
