#pragma once
// The settings controller that lives for the whole run: sound volume, mute and the players'
// names, kept in the settings store (StoreKeys.h). It survives scene loads; a second copy made
// by a later scene removes itself at the end of its first frame (its start still runs).
//
// It works on objects of the main menu, found by name: the volume slider "Slider", the audio
// source of "Management" (the menu's sounds), the mute toggle "Mute" and the name fields
// "InpPlayer1T1"/"InpPlayer1T2" (two-player panel) and "InpPlayer2T1"/"InpPlayer2T2" (computer
// panel). Both panels always show the same pair of names: "p1" and "p2" are shared.
//
// Mute: `isMute` is false at creation; the start sequence sets it from the stored "muteToggle",
// so after a restart with sound muted the toggle shows on, isMute is true and the master volume
// is 0. The toggle's listener (SetMuted) calls MuteToggle only when the toggle's new state
// differs from isMute, so the two never drift apart.
//
// References into a scene are dropped when another scene loads; in the main menu they are looked
// up again every frame.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class AudioSource;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace c3d::shell {

class Saveinfo final : public engine::Component {
public:
    static constexpr const char* kDefaultWhite = "Player1";
    static constexpr const char* kDefaultBlack = "Player2";

    engine::AudioSource* audioSource = nullptr;
    engine::Slider* slider = nullptr;
    engine::Toggle* mutetoggle = nullptr;
    engine::InputField* w1 = nullptr;  // two-player panel, White
    engine::InputField* b1 = nullptr;  // two-player panel, Black
    engine::InputField* w2 = nullptr;  // computer panel, White (the person)
    engine::InputField* b2 = nullptr;  // computer panel, Black (the computer)
    engine::Text* Gameplayed = nullptr;
    engine::Text* GameWin = nullptr;
    int muteTemp = 0;  // not read
    bool isMute = false;
    int firstrun = 0;

    void saveAudio();          // "Audiopref" = the menu's volume (the audio source of "Management")
    void MuteToggle();         // flips isMute; the master volume, "music" and "muteToggle" follow
    void SavePlayerName1();    // the two-player panel's names become "p1"/"p2"
    void SavePlayerNameAI();   // the computer panel's names become "p1"/"p2"
    void Savestates();         // "gameplayed" = the text of the label Gameplayed
    // The mute toggle's listener: MuteToggle when `muted` is not the state already in force.
    void SetMuted(bool muted);

protected:
    void start() override;   // the start sequence
    void update() override;  // re-binding in the main menu; the menu's volume follows the slider

private:
    void LookUpSound();
    void LookUpNames();
    void DropStaleReferences();
    std::uint64_t boundLoad_ = 0;
};

}  // namespace c3d::shell
