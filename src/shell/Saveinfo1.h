#pragma once
// The settings screen's sound and names controller (the settings scene's own, unlike Saveinfo).
// At creation it takes the volume slider "Slider" and the audio source of "Management" of its
// scene, sets the volume from "Audiopref", and fills its name fields from "w1", "b1", "w2",
// "b2" and its label from "gameplayed". Every frame the slider shows the audio source's volume;
// the scene's slider listener sets that volume and calls saveAudio.
#include "engine/Component.h"

namespace engine {
class AudioSource;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace c3d::shell {

class Saveinfo1 final : public engine::Component {
public:
    engine::AudioSource* audioSource = nullptr;
    engine::Slider* slider = nullptr;
    engine::InputField* w1 = nullptr;  // set in the scene (each may stay empty)
    engine::InputField* b1 = nullptr;
    engine::InputField* w2 = nullptr;
    engine::InputField* b2 = nullptr;
    engine::Text* Gameplayed = nullptr;  // set in the scene

    void saveAudio();  // "Audiopref" = the audio source's volume
    // Stores each field under its own key ("w1" … "b2") and "gameplayed" = the label's text.
    void SavePlayerName1();

protected:
    void awake() override;
    void update() override;
};

}  // namespace c3d::shell
