/*
 * Hands an image effect context to a component's onRenderImage hook.
 */
#include "engine/ImageEffect.h"

#include "engine/Component.h"

namespace engine {

void ImageEffectContext::invoke(Component& component, ImageEffectContext& context) {
    component.onRenderImage(context);
}

}  // namespace engine
