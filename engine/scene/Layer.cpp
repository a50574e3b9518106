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

LayerColor* LayerColor::create(Color4B color) {
    return createInitialized<LayerColor>(color, windowSize());
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createInitialized<LayerColor>(color, Size(width, height));
}

bool LayerColor::init(Color4B color, Size size) {
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Canvas& canvas, const DrawState& state) {
    const Size& size = getContentSize();
    canvas.fillRect({0, 0, size.width, size.height}, state.toWorld, state.tint());
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end) {
    return createInitialized<LayerGradient>(start, end, windowSize());
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end, Size size) {
    return createInitialized<LayerGradient>(start, end, size);
}

bool LayerGradient::init(Color4B start, Color4B end, Size size) {
    setContentSize(size);
    start_ = start;
    end_ = end;
    return true;
}

void LayerGradient::draw(Canvas& canvas, const DrawState& state) {
    const Size& size = getContentSize();
    canvas.fillVerticalGradient({0, 0, size.width, size.height}, state.toWorld, state.shade(start_),
                                state.shade(end_));
}

}  // namespace engine
