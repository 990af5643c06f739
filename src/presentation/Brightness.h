#pragma once
// The screen brightness: every frame a camera carrying one of these draws passes through the
// full-screen shader pass "Brightness", which multiplies the picture by the float "_Brightness".
//
// Brightness sits on the camera of the scene with the brightness slider (the settings screen).
// At its first frame it writes the first-run defaults (factor 1) or restores the slider and
// the factor from the store; it then follows the slider every frame, so the picture changes as
// the slider moves, and stores both when SaveBrightness is called. Brightness1 sits on the
// cameras of every other scene and only reads the stored factor when it is created.
//
// Store keys: "firstrunb" (int, 1 once the defaults are written), "brightness" (float, the
// factor), "sliderBr" (float, the slider's position).
//
// A factor read from the store that is not a number, or lies outside the slider's range
// kMinFactor..kMaxFactor, is brought back into it (a damaged row must not black out the game);
// a scene opened before the defaults were ever written shows the factor 1, not a black screen.
//
// On a device without image effects, or without the shader, the component disables itself and
// no pass runs. Disabling destroys the material; the next drawn frame makes a new one.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ImageEffect.h"

namespace engine {
class Slider;
}

namespace c3d {

inline constexpr const char* kBrightnessShader = "Brightness";
inline constexpr const char* kBrightnessProperty = "_Brightness";

// The material both components draw through, and the checks they share.
class BrightnessPass : public engine::Component {
public:
    static constexpr float kMinFactor = 0.4f;
    static constexpr float kMaxFactor = 1.5f;

    std::string shaderDerp = kBrightnessShader;  // the brightness shader, set up in the scene
    float brightness = 1.0f;                     // the factor in use

    // The material made from shaderDerp, created on first use; a run-time object only.
    engine::Material& material();
    [[nodiscard]] bool hasMaterial() const { return m_Material != nullptr; }

    // A stored factor made safe to draw with (see the header comment).
    [[nodiscard]] static float Sanitized(float factor);

protected:
    // Disables the component when the device cannot run the pass; true when it can.
    bool SupportTest();
    void onDisable() override;
    void onRenderImage(engine::ImageEffectContext& context) override;

private:
    std::unique_ptr<engine::Material> m_Material;
};

class Brightness final : public BrightnessPass {
public:
    engine::Slider* slider1 = nullptr;  // the brightness slider, set up in the scene
    int firstrunb = 0;                  // "firstrunb" as read at the first frame

    // Stores "brightness" = the factor and "sliderBr" = the slider's value.
    void SaveBrightness();

protected:
    void start() override;
    void update() override;
};

class Brightness1 final : public BrightnessPass {
protected:
    void awake() override;
};

}  // namespace c3d
