// Sound, names and statistics in the settings store, through the menus' own widgets.
#include <string>

#include "ShellFixture.h"
#include "comforts/Strength.h"
#include "engine/Audio.h"
#include "modes/PlayerLocal.h"
#include "shell/Saveinfo.h"
#include "shell/Saveinfo1.h"
#include "shell/MainManu.h"
#include "shell/States.h"
#include "shell/StoreKeys.h"

namespace c3d::test {
namespace {

using namespace c3d::scenes;
namespace keys = c3d::shell::keys;

// Follows a setting from the widget that changes it to the store, and from there back into
// widgets, audio and play scenes. Most tests open a screen, tap or type, and read the store; some
// then load another scene or call MakeEngine to act as a restart, after which only stored values
// can explain what the widgets show. The statistics tests write or count in the same store. Small
// scenes under spare slots serve the controllers that are wired by hand.
class Settings : public ShellFixture {
protected:
    void OpenMenu() {
        Load(kMainMenu);
        // Covers the menu's opening, during which it takes no presses; a tap made earlier would be
        // lost.
        Advance(0.3);
    }
    shell::Saveinfo* RunLong() { return scene().FindObjectOfType<shell::Saveinfo>(true); }
    std::string Field(const std::string& name) { return Widget<engine::InputField>(name)->text(); }
    // Ends the edit after setting the text, as leaving the field would. On the settings screen no
    // save button is pressed, so the name is stored by this step.
    void Type(const std::string& field, const std::string& text) {
        auto* f = Widget<engine::InputField>(field);
        f->setText(text);
        f->EndEdit();
    }
};

TEST_F(Settings, FirstRunWritesTheSoundDefaultsAndShowsTheDefaultNames) {
    OpenMenu();
    EXPECT_EQ(store().GetInt(keys::kFirstRun), 1);
    EXPECT_EQ(store().GetFloat(keys::kVolume), 1.0f);
    EXPECT_EQ(store().GetFloat(keys::kMusic), 1.0f);
    EXPECT_EQ(store().GetFloat(keys::kMuteToggle), 0.0f);
    // A read of 0 may not tell a written default from a missing key, so the key itself is checked
    // as well.
    EXPECT_TRUE(store().HasKey(keys::kMuteToggle));
    EXPECT_EQ(engine->audio().masterVolume, 1.0f);
    EXPECT_FALSE(Widget<engine::Toggle>("Mute")->isOn());
    EXPECT_EQ(Widget<engine::Slider>("Slider")->value(), 1.0f);
    // The fields ending in T1 hold white's name and those in T2 black's, once on each of the two
    // panels.
    for (const char* white : {"InpPlayer1T1", "InpPlayer2T1"}) EXPECT_EQ(Field(white), "Player1") << white;
    for (const char* black : {"InpPlayer1T2", "InpPlayer2T2"}) EXPECT_EQ(Field(black), "Player2") << black;
}

TEST_F(Settings, TwoMutePressesRestoreTheSound) {
    OpenMenu();
    TapWidget("Mute");
    EXPECT_EQ(engine->audio().masterVolume, 0.0f);
    // Muting also writes 0 to the music key, so the second press has to bring back both this and
    // the master volume.
    EXPECT_EQ(store().GetFloat(keys::kMusic), 0.0f);
    EXPECT_EQ(store().GetFloat(keys::kMuteToggle), 1.0f);
    TapWidget("Mute");
    EXPECT_EQ(engine->audio().masterVolume, 1.0f);
    EXPECT_EQ(store().GetFloat(keys::kMusic), 1.0f);
    EXPECT_EQ(store().GetFloat(keys::kMuteToggle), 0.0f);
    EXPECT_FALSE(RunLong()->isMute);
}

// The real audio output gets the master volume: muted, a move is played at volume 0.
TEST_F(Settings, MutedSoundReachesTheAudioOutputSilent) {
    // Stands in for the sound device and keeps the volume of each clip it is given.
    struct Output final : engine::AudioOutput {
        std::vector<float> volumes;
        void PlayOneShot(const engine::AudioClip&, float volume) override { volumes.push_back(volume); }
    } output;
    engine->audio().setOutput(&output);
    OpenMenu();
    TapWidget("Mute");
    TapWidget("PlayComputer");  // a button's click plays through the menu's audio source
    // Exactly one entry: the press on Mute itself plays no clip, only the press on PlayComputer
    // does.
    ASSERT_EQ(output.volumes.size(), 1u);
    EXPECT_EQ(output.volumes[0], 0.0f) << "the click while muted was not silent";
    Advance(0.3);
    TapWidget("BackComputerPanel");
    Advance(0.3);
    // Drops what was played while muted, the way back included, so the next count starts from
    // nothing.
    output.volumes.clear();
    TapWidget("Mute");
    TapWidget("PlayTwo");
    engine->audio().setOutput(nullptr);
    ASSERT_EQ(output.volumes.size(), 1u);
    EXPECT_GT(output.volumes[0], 0.0f);
}

TEST_F(Settings, AfterARestartWithSoundMutedOnePressTurnsItOn) {
    OpenMenu();
    TapWidget("Mute");
    MakeEngine();  // the game started again
    OpenMenu();
    EXPECT_TRUE(Widget<engine::Toggle>("Mute")->isOn());
    EXPECT_EQ(engine->audio().masterVolume, 0.0f);
    // The flag, the toggle and the volume must agree before the press. A flag that started false
    // could make the single press below mute again when it should restore the sound.
    EXPECT_TRUE(RunLong()->isMute) << "isMute out of step with the stored mute";
    TapWidget("Mute");
    EXPECT_FALSE(Widget<engine::Toggle>("Mute")->isOn());
    EXPECT_EQ(engine->audio().masterVolume, 1.0f);
    EXPECT_EQ(store().GetFloat(keys::kMuteToggle), 0.0f);
}

TEST_F(Settings, VolumeSurvivesARestartAndReachesThePlayScenes) {
    OpenMenu();
    // 0.25 differs from the default of 1, so finding it after the restart shows that it came from
    // the store.
    Widget<engine::Slider>("Slider")->setValue(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(store().GetFloat(keys::kVolume), 0.25f);
    MakeEngine();
    OpenMenu();
    EXPECT_FLOAT_EQ(Widget<engine::Slider>("Slider")->value(), 0.25f);
    Load(kAI);
    EXPECT_FLOAT_EQ(Widget<engine::AudioSource>("StartPoint")->volume, 0.25f);
    Load(kSettings);
    Frames(1);
    EXPECT_FLOAT_EQ(Widget<engine::Slider>("Slider")->value(), 0.25f);
}

TEST_F(Settings, NamesAreSharedBetweenThePanels) {
    OpenMenu();
    Type("InpPlayer1T1", "Ann");
    Type("InpPlayer1T2", "Bob");
    // Each save takes its own panel's pair of fields but writes the same two keys, so the later
    // save wins: Ann and Bob give way to Cleo and Deep Blue.
    Widget<shell::Saveinfo>("Saveinfo")->SavePlayerName1();
    EXPECT_EQ(store().GetString(keys::kWhiteName), "Ann");
    Type("InpPlayer2T1", "Cleo");
    Type("InpPlayer2T2", "Deep Blue");
    Widget<shell::Saveinfo>("Saveinfo")->SavePlayerNameAI();
    EXPECT_EQ(store().GetString(keys::kWhiteName), "Cleo") << "the computer panel's names replace the others";
    EXPECT_EQ(store().GetString(keys::kBlackName), "Deep Blue");
    Load(kMainMenu);
    Frames(1);
    for (const char* white : {"InpPlayer1T1", "InpPlayer2T1"}) EXPECT_EQ(Field(white), "Cleo") << white;
    Load(kLocal);
    Frames(1);
    EXPECT_EQ(Widget<engine::Text>("WhiteName")->text, "Cleo");
}

TEST_F(Settings, PlayFromAPanelSavesItsNamesAndAnEmptyNameKeepsTheDefault) {
    OpenMenu();
    TapWidget("PlayTwo");
    Advance(0.3);
    // Two spaces count as an empty name, so "Player1" is stored and not the blanks.
    Type("InpPlayer1T1", "  ");
    Type("InpPlayer1T2", "Zoe");
    TapWidget("StartTwo");
    // Longer than the half-second pause between the button and the load of the game.
    Advance(0.6);
    EXPECT_EQ(engine->activeSceneName(), kLocalName);
    EXPECT_EQ(store().GetString(keys::kWhiteName), "Player1");
    EXPECT_EQ(store().GetString(keys::kBlackName), "Zoe");
}

// The strength on the computer's panel is the settings screen's: one key, both read it, and
// the game against the computer plays at the depth chosen.
TEST_F(Settings, TheComputerPanelsStrengthIsTheSettingsOneAndTheGamePlaysIt) {
    // The choice runs Easy, Medium, Hard, Expert and round again. From the default Hard, two taps
    // give Expert and then Easy, stored as 0. One tap on the settings screen makes it Medium,
    // which the game must play as a search depth of 4.
    OpenMenu();
    TapWidget("PlayComputer");
    Advance(0.3);
    EXPECT_EQ(Widget<engine::Button>("ComputerStrength")->label, "Hard");
    TapWidget("ComputerStrength");
    EXPECT_EQ(Widget<engine::Button>("ComputerStrength")->label, "Expert");
    TapWidget("ComputerStrength");
    EXPECT_EQ(Widget<engine::Button>("ComputerStrength")->label, "Easy") << "the choice wraps round";
    // The fallback of -1 keeps a stored 0 apart from a key that was never written.
    EXPECT_EQ(store().GetInt(comforts::kStrengthKey, -1), 0);
    Load(kSettings);
    Frames(1);
    EXPECT_EQ(Widget<engine::Button>("Strength")->label, "Easy");
    TapWidget("Strength");  // Medium, from the settings screen
    OpenMenu();
    EXPECT_EQ(Widget<engine::Button>("ComputerStrength")->label, "Medium");
    TapWidget("PlayComputer");
    Advance(0.3);
    TapWidget("StartComputer");
    Advance(0.6);
    ASSERT_EQ(engine->activeSceneName(), kAIName);
    Frames(1);
    auto* computer = scene().FindObjectOfType<PlayerLocal>();
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->SearchDepth(), 4);
}

TEST_F(Settings, SettingsScreenChangesSurviveARestart) {
    Load(kSettings);
    Frames(2);
    Widget<engine::Slider>("Slider")->setValue(0.4f);
    TapWidget("Mute");
    // Adverts start switched on, so one tap turns them off.
    TapWidget("Adverts");
    Type("InpPlayer1T1", "Ann");
    MakeEngine();
    Load(kSettings);
    Frames(2);
    // 0.4 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(Widget<engine::Slider>("Slider")->value(), 0.4f, 1e-6);
    EXPECT_TRUE(Widget<engine::Toggle>("Mute")->isOn());
    EXPECT_FALSE(Widget<engine::Toggle>("Adverts")->isOn());
    // The fallback is 1, so a 0 can only have been stored.
    EXPECT_EQ(store().GetInt(keys::kAdverts, 1), 0);
    EXPECT_EQ(Field("InpPlayer1T1"), "Ann");
    // The slider keeps its 0.4 while the mute holds the master volume at 0: the two are stored
    // apart.
    EXPECT_EQ(engine->audio().masterVolume, 0.0f);
}

TEST_F(Settings, ASecondSettingsControllerRemovesItselfAfterItsFirstFrame) {
    OpenMenu();
    // The menu already has its own Saveinfo; this adds a second one to the running scene.
    engine::GameObject& copy = scene().CreateObject("Saveinfo copy");
    copy.AddComponent<shell::Saveinfo>();
    Frames(1);
    EXPECT_TRUE(copy.removed());
    EXPECT_EQ(scene().FindObjectsOfType<shell::Saveinfo>(true).size(), 1u);
}

TEST_F(Settings, SecondScreenKeepsEachNameUnderItsOwnKey) {
    // Stored before the load, because the screen fills its fields from the store when it starts.
    store().SetString(keys::kNameW1, "w-one");
    store().SetString(keys::kPlayedLabel, "7");
    engine->registry().Register(41, "SecondScreen", [](engine::Scene& s) {
        auto make = [&s](const char* name) { return &s.CreateObject(name).AddComponent<engine::InputField>(); };
        auto& c = s.CreateObject("Screen").AddComponent<shell::Saveinfo1>();
        c.w1 = make("w1");
        c.b1 = make("b1");
        c.w2 = make("w2");
        c.b2 = make("b2");
        c.Gameplayed = &s.CreateObject("label").AddComponent<engine::Text>();
    });
    Load(41);
    auto* c = scene().FindObjectOfType<shell::Saveinfo1>();
    EXPECT_EQ(c->w1->text(), "w-one");
    EXPECT_EQ(c->Gameplayed->text, "7");
    // One field of each pair is changed, so a save that crossed the pairs or the colours would
    // show. w1 keeps its loaded "w-one" and b2, never filled, is still empty.
    c->w2->setText("two-white");
    c->b1->setText("one-black");
    c->SavePlayerName1();
    EXPECT_EQ(store().GetString(keys::kNameW1), "w-one");
    EXPECT_EQ(store().GetString(keys::kNameB1), "one-black");
    EXPECT_EQ(store().GetString(keys::kNameW2), "two-white") << "the computer pair was overwritten";
    EXPECT_EQ(store().GetString(keys::kNameB2), "");
}

// --- statistics ------------------------------------------------------------------------------------

TEST_F(Settings, StatisticsPageShowsTheCountsAndResetKeepsTheLevels) {
    store().SetInt(keys::kGamesPlayed, 12);
    store().SetInt(keys::kGamesWon, 5);
    store().SetInt(keys::kLevelReached, 7);
    Load(kStatistics);
    Frames(2);
    EXPECT_EQ(Widget<engine::Text>("GamesPlayed")->text, "12");
    EXPECT_EQ(Widget<engine::Text>("GamesWon")->text, "5");
    EXPECT_EQ(Widget<engine::Text>("LevelsOpen")->text, "7 of 15");
    // The first press only swaps the statistics card for a question; nothing is cleared until
    // ResetConfirm.
    TapWidget("ResetStatistics");
    EXPECT_TRUE(Shown("ResetCard"));
    EXPECT_FALSE(Shown("StatisticsCard"));
    TapWidget("ResetCancel");
    EXPECT_EQ(store().GetInt(keys::kGamesPlayed), 12) << "cancel reset the statistics";
    TapWidget("ResetStatistics");
    TapWidget("ResetConfirm");
    EXPECT_TRUE(Shown("StatisticsCard"));
    EXPECT_EQ(Widget<engine::Text>("GamesPlayed")->text, "0");
    EXPECT_EQ(Widget<engine::Text>("GamesWon")->text, "0");
    // With -1 as the fallback, this shows that the reset writes a 0 and does not just remove the
    // key.
    EXPECT_EQ(store().GetInt(keys::kGamesPlayed, -1), 0);
    EXPECT_EQ(store().GetInt(keys::kGamesWon, -1), 0);
    EXPECT_EQ(store().GetInt(keys::kLevelReached), 7);
}

TEST_F(Settings, EveryGameStartedCountsOnceAndTheTrialsNever) {
    // The computer game comes twice on purpose: counting goes by game started, not by kind. Three
    // loads and one restart make 4, and the trials must leave it at 4.
    for (int slot : {kAI, kLocal, kAI}) {
        Load(slot);
        Frames(2);
    }
    Widget<shell::MainManu>("Navigation")->Restart();
    Frames(2);
    EXPECT_EQ(store().GetInt(keys::kGamesPlayed), 4);
    Load(kTrials);
    Frames(3);
    EXPECT_EQ(store().GetInt(keys::kGamesPlayed), 4);
}

TEST_F(Settings, EmptyStatisticsLabelsReadZero) {
    engine->registry().Register(42, "Labels", [](engine::Scene& s) {
        auto& fill = s.CreateObject("Fill").AddComponent<shell::nonEmptyText>();
        // This label is left without text and must be filled with "0"; the other already reads "3"
        // and must keep it.
        fill.GamePlayedText = &s.CreateObject("a").AddComponent<engine::Text>();
        fill.gameWinTet = &s.CreateObject("b").AddComponent<engine::Text>();
        fill.gameWinTet->text = "3";
    });
    Load(42);
    Frames(1);
    EXPECT_EQ(Widget<engine::Text>("a")->text, "0");
    EXPECT_EQ(Widget<engine::Text>("b")->text, "3");
}

}  // namespace
}  // namespace c3d::test
