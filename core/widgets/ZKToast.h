#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar {

// A short message in a dark box in the middle of the screen. It removes itself after its life time,
// or at once when the screen is touched; until then it swallows every touch.
class ZKToast : public engine::Layer {
  public:
    static constexpr float kLifeSeconds = 2.0f;
    // Tag of the pending removal, so that a touch can stop it.
    static constexpr int kRemovalActionTag = 351;

    // Made only by ZKMain::showToast; null when the font or the picture cannot be loaded.
    static ZKToast* create(const std::string& text);
    using engine::Layer::init;
    bool init(const std::string& text);

    engine::Label* getLabel() const { return label_; }
    engine::NineSliceSprite* getBackground() const { return background_; }

  private:
    // A touch ends the toast before its time.
    void dismiss();
    void close();

    engine::Label* label_ = nullptr;
    engine::NineSliceSprite* background_ = nullptr;
};

}  // namespace tolvar
