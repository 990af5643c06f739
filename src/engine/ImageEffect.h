#pragma once
// Camera image effects: after a camera has drawn, each component on the camera's object may
// pass the picture through a shader material (a full-screen pass). The renderer supplies the
// context; headless runs use a context that only records the passes.
#include <map>
#include <string>
#include <vector>

namespace engine {

class Component;

// A shader by name with float properties ("_Brightness" = 1.2). The desktop renderer knows the
// shaders by name; unknown names draw the picture unchanged.
struct Material {
    std::string shader;
    std::map<std::string, float, std::less<>> floats;
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    [[nodiscard]] float GetFloat(const std::string& property) const {
        auto it = floats.find(property);
        return it == floats.end() ? 0.0f : it->second;
    }
};

class ImageEffectContext {
public:
    virtual ~ImageEffectContext() = default;
    // Draws the current picture through the material into the next picture. With no material
    // the picture is copied.
    virtual void Blit(const Material* material) = 0;

    static void invoke(Component& component, ImageEffectContext& context);
};

// Records the passes instead of drawing them (headless and tests).
class RecordingImageEffectContext final : public ImageEffectContext {
public:
    void Blit(const Material* material) override { passes.push_back(material ? *material : Material{}); }
    std::vector<Material> passes;
};

}  // namespace engine
