/*
 * Sizes window-filling layers and draws the two filled kinds. The create functions without a size
 * read the runner's window size once, at creation, and nothing here follows a later change of it.
 * Both draw methods fill a rectangle from the node's own origin over its current content size and
 * leave placement to state.toWorld.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Runner.h"
#include "engine/scene/Canvas.h"

namespace engine {
namespace {
const Size& windowSize() {
    return Runner::shared().getWindowSize();
}
}  // namespace

bool Layer::init() {
    setContentSize(windowSize());
    return true;
}

ColorLayer* ColorLayer::create(Rgba color) {
    return createInitialized<ColorLayer>(color, windowSize());
}

ColorLayer* ColorLayer::create(Rgba color, float width, float height) {
    return createInitialized<ColorLayer>(color, Size(width, height));
}

bool ColorLayer::init(Rgba color, Size size) {
    // The colour is split between the node's colour and opacity, so setColor and setOpacity
    // restyle the layer later.
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Canvas& canvas, const DrawState& state) {
    const Size& size = getContentSize();
    canvas.fillRect({0, 0, size.width, size.height}, state.toWorld, state.tint());
}

GradientLayer* GradientLayer::create(Rgba start, Rgba end) {
    return createInitialized<GradientLayer>(start, end, windowSize());
}

GradientLayer* GradientLayer::create(Rgba start, Rgba end, Size size) {
    return createInitialized<GradientLayer>(start, end, size);
}

bool GradientLayer::init(Rgba start, Rgba end, Size size) {
    setContentSize(size);
    start_ = start;
    end_ = end;
    return true;
}

void GradientLayer::draw(Canvas& canvas, const DrawState& state) {
    const Size& size = getContentSize();
    // The end colours are separate from the node's colour, so each goes through state.shade()
    // instead of state.tint().
    canvas.fillVerticalGradient({0, 0, size.width, size.height}, state.toWorld, state.shade(start_),
                                state.shade(end_));
}

}  // namespace engine
