#pragma once

#include <array>
#include <string>

#include "core/app/ZKLayer.h"
#include "engine/time/BackgroundWork.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace tolvar {

class PatternLayer;

// Sets the gesture lock: the user draws a pattern of four points or more, draws it again to confirm,
// and the pattern's digest is stored for the signed-in number. Opened with the lock already switched
// on; leaving before a pattern is stored switches it off again.
class MimaSet : public ZKLayer {
  public:
    static constexpr std::size_t kMinPoints = 4;
    static constexpr float kStoreDelay = 0.2f;

    static MimaSet* createZK(const engine::Value& arg) { return createScreen<MimaSet>(arg); }
    ~MimaSet() override;
    ZKID getZKID() override { return ZKID_MIMA_SET; }
    bool initZKLayer(const engine::Value& arg) override;
    // A screen covered or left while the digest is made drops it and starts over.
    void layerUnloadStarted() override;
    void topLeftTouched() override;
    // The back key leaves like the back arrow once no popup is open.
    void layerBackPressed() override;

    void patternDrawEnded(const char* pattern);
    void vibrateTitle();

    bool isConfirming() const { return stage_; }
    engine::Label* getTitleLabel() const { return title_; }
    engine::Sprite* getSuccessIcon() const { return successIcon_; }
    engine::Sprite* getPreviewCircle(int index) const { return circles_[index]; }
    PatternLayer* getPad() const { return pad_; }

  private:
    bool addPreview(float y0);
    void setTitle(const std::string& text, engine::Rgb color);
    void confirmed(const std::string& pattern);
    void digestMade(const std::string& digest);
    // Writes the lock with the new digest and leaves; when the disk refuses, says so and starts over.
    void storePattern(const std::string& digest);
    // Back to the first drawing, with the previews empty.
    void restart();
    void forgetFirstPattern();

    bool stage_ = false;
    std::string firstPattern_;
    std::array<engine::Sprite*, 9> circles_{};
    engine::Label* title_ = nullptr;
    engine::Sprite* successIcon_ = nullptr;
    PatternLayer* pad_ = nullptr;
    // The confirmed pattern's digest, made off the main thread; the pad stays locked meanwhile.
    engine::BackgroundJob digest_;
};

}  // namespace tolvar
