#include "engine/scene/Layer.h"

#include "engine/scene/Canvas.h"

namespace engine {
namespace {
Size& layerSizeSlot() {
    static Size size;
    return size;
}

}  // namespace

void setDefaultLayerSize(const Size& size) {
    layerSizeSlot() = size;
}

const Size& defaultLayerSize() {
    return layerSizeSlot();
}

bool Layer::init() {
    setContentSize(defaultLayerSize());
    return true;
}

LayerColor* LayerColor::create(Color4B color) {
    return createInitialized<LayerColor>(color, defaultLayerSize());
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
    return createInitialized<LayerGradient>(start, end, defaultLayerSize());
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
