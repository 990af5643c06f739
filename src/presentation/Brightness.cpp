/*
 * Multiplies the camera's picture by a factor that is handed to the material again at each draw,
 * so a new value shows without rebuilding anything. The factor comes from the settings store, and
 * where a slider is set, the slider overrides it on every update.
 */
#include "presentation/Brightness.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace c3d {

namespace {
constexpr const char* kFirstRunKey = "firstrunb";
constexpr const char* kFactorKey = "brightness";
constexpr const char* kSliderKey = "sliderBr";
}  // namespace

float BrightnessPass::Sanitized(float factor) {
    // This comes before the clamp because NaN fails every comparison and would pass through it.
    // Infinity also becomes 1, not kMaxFactor.
    if (!std::isfinite(factor)) return 1.0f;
    return std::clamp(factor, kMinFactor, kMaxFactor);
}

engine::Material& BrightnessPass::material() {
    if (!m_Material) m_Material = std::make_unique<engine::Material>(engine::Material{shaderDerp, {}});
    return *m_Material;
}

bool BrightnessPass::SupportTest() {
    const engine::Engine& e = engine();
    if (e.SupportsImageEffects() && !shaderDerp.empty() && e.SupportsShader(shaderDerp)) return true;
    engine::Log::Warning("Brightness: this device cannot draw the brightness pass; the picture stays as it is");
    setEnabled(false);
    return false;
}

void BrightnessPass::onDisable() { m_Material.reset(); }

void BrightnessPass::onRenderImage(engine::ImageEffectContext& context) {
    engine::Material& m = material();
    m.SetFloat(kBrightnessProperty, brightness);
    context.Blit(&m);
}

void Brightness::start() {
    engine::SettingsStore& store = engine().settings();
    firstrunb = store.GetInt(kFirstRunKey, 0);
    if (firstrunb == 0) {
        // The slider must be set along with the factor, since update copies its value over
        // brightness.
        if (slider1) slider1->setValueWithoutNotify(1.0f);
        brightness = 1.0f;
        store.SetFloat(kSliderKey, slider1 ? slider1->value() : 1.0f);
        store.SetFloat(kFactorKey, 1.0f);
        store.SetInt(kFirstRunKey, 1);
        return;  // no support test on the first run
    }
    brightness = Sanitized(store.GetFloat(kFactorKey, 1.0f));
    // With no stored position the slider takes the factor already brought into range: a stored
    // factor of 5 puts both at 1.5.
    if (slider1) slider1->setValueWithoutNotify(Sanitized(store.GetFloat(kSliderKey, brightness)));
    SupportTest();
}

void Brightness::update() {
    if (slider1) brightness = slider1->value();
}

void Brightness::SaveBrightness() {
    engine::SettingsStore& store = engine().settings();
    store.SetFloat(kFactorKey, brightness);
    // Without a slider both keys receive the factor, so a later start restores them equal.
    store.SetFloat(kSliderKey, slider1 ? slider1->value() : brightness);
}

void Brightness1::awake() {
    brightness = Sanitized(engine().settings().GetFloat(kFactorKey, 1.0f));
    SupportTest();
}

}  // namespace c3d
