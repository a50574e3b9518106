#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace tolvar {

class LineDrawNode;

// The 3 x 3 gesture pad. A drag that starts on a point selects every point it reaches, joins them with
// lines, adds the point lying halfway between two selected points in a straight line, and follows the
// finger with a line from the last point. When the finger lifts, the pad reports the pattern (the
// selected indices as digits, index = column + 3 x row from the top-left) and stays locked until the
// owner calls clearPath.
class PatternLayer : public engine::Layer {
  public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 3;
    static constexpr int kPoints = kColumns * kRows;
    // Tags of the point sprites (100 + row + 10 x column) and of the line nodes (201 upwards).
    static constexpr int kPointTagBase = 100;
    static constexpr int kLineTagBase = 201;
    static constexpr int kLineZOrder = 1;
    // The colour of the lines of a pattern being drawn, (0.02, 0.59, 0.85) in fractions.
    static constexpr engine::Rgba kLineColor{5, 150, 217, 255};

    using EndedCallback = std::function<void(const char*)>;
    using PointAddedCallback = std::function<void()>;

    // Null when the point picture cannot be loaded.
    static PatternLayer* create(const engine::Size& size, EndedCallback onEnded,
                                PointAddedCallback onPointAdded);
    bool initLayer(const engine::Size& size, EndedCallback onEnded, PointAddedCallback onPointAdded);

    // Back to no selection, white points, no lines; unlocks the pad.
    void clearPath();
    // Shows the selected points and their lines as wrong (red).
    void setRedPath();

    // The index of the point whose circle holds `pos` (pad coordinates), else -1.
    int getSelectedItemIndex(engine::Vec2 pos) const;
    bool IsContainedInRangeOfItem(int index, engine::Vec2 pos) const;
    // Where the line from point `index` toward `target` leaves its circle; (-1, -1) when `target` is the
    // point's centre.
    engine::Vec2 getItemBorderPos(int index, engine::Vec2 target) const;
    bool checkValidPoint(engine::Vec2 pos) const;
    engine::Vec2 ConvertTouchPosToPanelPos(engine::Vec2 pos) const;
    // Selects point `index`, after the middle point when it lies two steps from the last one.
    void addNewDrawNode(int index);

    // The pattern's digits so far.
    std::string getPatternString() const;
    const std::vector<int>& getSelectedPoints() const { return selected_; }
    engine::Vec2 getPointCentre(int index) const { return centres_[index]; }
    engine::Sprite* getPointSprite(int index) const { return sprites_[index]; }
    // The line that follows the finger; null when nothing is selected.
    LineDrawNode* getCurrentLine() const { return currentLine_; }
    float getRadius() const { return radius_; }
    bool isTracking() const { return tracking_; }
    bool isLocked() const { return locked_; }

  private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded();
    // The point halfway between two points two steps apart on a row, column or diagonal, else -1.
    static int middlePoint(int from, int to);
    void setPointImages(const char* file);

    std::array<engine::Vec2, kPoints> centres_{};
    std::array<engine::Sprite*, kPoints> sprites_{};
    LineDrawNode* currentLine_ = nullptr;
    int lastPoint_ = -1;
    std::vector<int> selected_;
    EndedCallback onEnded_;
    PointAddedCallback onPointAdded_;
    float radius_ = 0;
    bool tracking_ = false;
    bool locked_ = false;
};

}  // namespace tolvar
