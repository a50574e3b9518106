#pragma once

#include "core/app/ZKLayer.h"

namespace tolvar {

// The first screen: the brand artwork for kShowSeconds, then the gesture check or the home screen.
class ZKSplash : public ZKLayer {
  public:
    static constexpr float kShowSeconds = 2.0f;

    static ZKSplash* createZK(const engine::Value& arg) { return createScreen<ZKSplash>(arg); }
    ZKID getZKID() override { return ZKID_SPLASH; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override {}

  private:
    bool addArtwork();
    void leaveSplash();
};

}  // namespace tolvar
