#include "engine/ImageEffect.h"

#include "engine/Component.h"

namespace engine {

// Component::onRenderImage is protected; this friend-free shim reaches it through a subclass view.
namespace {
struct ImageEffectAccess : Component {
    static void call(Component& c, ImageEffectContext& ctx) {
        (c.*(&ImageEffectAccess::onRenderImage))(ctx);
    }
};
}  // namespace

void ImageEffectContext::invoke(Component& component, ImageEffectContext& context) {
    ImageEffectAccess::call(component, context);
}

}  // namespace engine
