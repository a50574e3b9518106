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

LayerColor* LayerColor::create(Rgba color) {
    return createInitialized<LayerColor>(color, windowSize());
}

LayerColor* LayerColor::create(Rgba color, float width, float height) {
    return createInitialized<LayerColor>(color, Size(width, height));
}

bool LayerColor::init(Rgba color, Size size) {
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Canvas& canvas, const DrawState& state) {
    const Size& size = getContentSize();
    canvas.fillRect({0, 0, size.width, size.height}, state.toWorld, state.tint());
}

LayerGradient* LayerGradient::create(Rgba start, Rgba end) {
    return createInitialized<LayerGradient>(start, end, windowSize());
}

LayerGradient* LayerGradient::create(Rgba start, Rgba end, Size size) {
    return createInitialized<LayerGradient>(start, end, size);
}

bool LayerGradient::init(Rgba start, Rgba end, Size size) {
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
