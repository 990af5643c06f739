// Scene loads by slot, the splash, the exit panel, the countdown, the animated menus and the
// mode switch.
#include <optional>
#include <string>

#include "ShellFixture.h"
#include "engine/Animator.h"
#include "scenes/ShellScenes.h"
#include "shell/BackKey.h"
#include "shell/Exit.h"
#include "shell/LevelCatalog.h"
#include "shell/MainManu.h"
#include "shell/Menu.h"
#include "shell/SceneLoader.h"
#include "shell/Timeout.h"
#include "shell/ToggleGroupe.h"

namespace c3d::test {
namespace {

using namespace c3d::scenes;

// Drives the shell's scenes the way a player does. A test loads a scene by slot, runs frames or
// simulated time, presses widgets or calls the navigation object, then checks the active scene,
// the pending load, the load count or what is shown. Loads replace the scene, so widgets are
// looked up again after each one. A freshly loaded menu takes no presses while it opens, so tests
// that tap it first let time pass. The countdown tests use a second fixture, which registers a
// small scene of its own around the timer.
class Navigation : public ShellFixture {
protected:
    // The main menu's navigation object.
    shell::MainManu& Nav() {
        // Looked up at each call and not kept, because tests load the menu again between calls.
        auto* nav = Widget<shell::MainManu>("Navigation");
        EXPECT_NE(nav, nullptr);
        return *nav;
    }
};

TEST_F(Navigation, LevelButtonsLoadTheirSlotsAndNothingElse) {
    // Register every level slot with an empty scene, so that the loads can be seen.
    for (int level = 1; level <= kLevelCount; ++level)
        engine->registry().Register(levelSlot(level), "Level" + std::to_string(level), [](engine::Scene&) {});
    // The slot is the level number plus two: level 1 gives 1 + 2 = 3 and level 15 gives 17. 0 and
    // 16 are the first numbers outside each end of the range; nullopt means that no load may be
    // pending.
    const struct {
        int number;
        std::optional<int> slot;
    } cases[] = {{1, 3}, {2, 4}, {15, 17}, {0, std::nullopt}, {16, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        Load(kMainMenu);
        Nav().CLG(c.number);
        // Read before any frame runs, so this sees the request itself and not its result. Case 0
        // comes after case 15, which left slot 17 pending, so the Load at the top of the loop must
        // also clear the old request.
        EXPECT_EQ(engine->pendingSceneLoad(), c.slot) << "CLG" << c.number;
    }
}

TEST_F(Navigation, TheTwoGamesLoadHalfASecondAfterTheirButtonWithOneLogLine) {
    for (const bool computer : {true, false}) {
        Load(kMainMenu);
        Frames(1);
        // Empties the log of what the load wrote, so the count below belongs to this one press.
        log->clear();
        computer ? Nav().AI() : Nav().Local();
        EXPECT_EQ(log->count(shell::MainManu::kPlayLogLine), 1u);
        // 0.45 s and then 0.1 s more make 0.55 s, so the two checks stand on either side of the
        // half-second pause.
        Advance(0.45);
        EXPECT_EQ(engine->activeSceneName(), kMainMenuName) << "loaded before the pause was over";
        Advance(0.1);
        EXPECT_EQ(engine->activeSceneName(), computer ? kAIName : kLocalName);
    }
}

TEST_F(Navigation, RestartReloadsTheSlotLoadedNow) {
    Load(kAI);
    Frames(2);
    // The slot is the same before and after a restart, so only the load count can tell a reload
    // from nothing happening.
    const auto loads = engine->sceneLoadCount();
    Widget<shell::MainManu>("Navigation")->Restart();
    Frames(1);
    EXPECT_EQ(engine->activeSceneSlot(), kAI);
    EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
}

TEST_F(Navigation, AButtonOfAMissingSceneLoadsNothing) {
    // A game with only its main menu: every other scene is missing.
    engine = std::make_unique<engine::Engine>(nullptr, folder);
    auto none = std::make_shared<const shell::LevelCatalog>(shell::LevelCatalog::Load(std::nullopt));
    // The lambda holds a share of the catalogue, which keeps it alive for as long as the
    // registered builder can still be run.
    engine->registry().Register(kMainMenu, std::string(kMainMenuName),
                                [none](engine::Scene& s) { BuildMainMenuScene(s, *none); });
    shell::InstallAppShell(*engine);
    Load(kMainMenu);
    Frames(1);
    // Pointers to members let one loop press each button. As no press may change the scene, they
    // all act on the menu loaded above.
    const std::pair<const char*, void (shell::MainManu::*)()> buttons[] = {
        {"Online", &shell::MainManu::Online},         {"DragBoard", &shell::MainManu::DragBoard},
        {"FourInARow", &shell::MainManu::FourInARow}, {"Trials", &shell::MainManu::Trials},
        {"Settings", &shell::MainManu::Settings},     {"Statistics", &shell::MainManu::Statistics}};
    for (const auto& [what, press] : buttons) {
        (Nav().*press)();
        Frames(1);
        EXPECT_EQ(engine->activeSceneSlot(), kMainMenu) << what;
    }
    Nav().CLG(1);
    // A full second, longer than the pause before a game loads, so that a late load would show
    // too.
    Advance(1.0);
    EXPECT_EQ(engine->activeSceneSlot(), kMainMenu) << "a level without its file";
}

TEST_F(Navigation, TheOnlineButtonOpensTheOnlineScene) {
    Load(kMainMenu);
    Nav().Online();
    Frames(1);
    EXPECT_EQ(engine->activeSceneSlot(), kOnline);
    EXPECT_EQ(engine->activeSceneName(), kOnlineName);
}

TEST_F(Navigation, SplashOpensTheMenuAfterItsWait) {
    Load(kSplash);
    // Stops 0.1 s short of the wait; the next 0.2 s end 0.1 s past it.
    Advance(shell::SceneLoader::kLoadSeconds - 0.1);
    EXPECT_EQ(engine->activeSceneSlot(), kSplash);
    Advance(0.2);
    EXPECT_EQ(engine->activeSceneSlot(), kMainMenu);
}

TEST_F(Navigation, SplashIsSkippedByATapOrAKeyButNotByTheBackKey) {
    Load(kSplash);
    Frames(2);
    // Escape is a key press as well, yet it must open the panel and not count as a skip.
    Key("escape");
    EXPECT_EQ(engine->activeSceneSlot(), kSplash);
    EXPECT_TRUE(Shown("ExitPanel")) << "the back key shows the exit panel";
    TapWidget("ExitNo");
    EXPECT_FALSE(Shown("ExitPanel"));
    EXPECT_EQ(engine->activeSceneSlot(), kSplash) << "a press on a widget is not a skip";
    Key("space");
    EXPECT_EQ(engine->activeSceneSlot(), kMainMenu);

    Load(kSplash);
    Frames(2);
    // Raw pointer input, since this press must land on a point where no widget takes it. The
    // position is queued before the button so that the press happens there. No release is queued:
    // the press alone skips the splash.
    engine->input().queuePointerPosition({640.0f, 200.0f});
    engine->input().queueButtonDown(0);
    Frames(2);
    EXPECT_EQ(engine->activeSceneSlot(), kMainMenu);
}

// Every scene the game registers answers the back key: with its exit panel, which stays open at a
// second press, closes with No and leads to the main menu; or, in a scene without one, by going
// to the main menu at once. No scene is a dead end.
TEST_F(Navigation, BackKeyLeadsToTheMainMenuFromEveryScene) {
    std::vector<int> slots;
    // The slots are copied out first, so the loop does not walk the registry while it loads
    // scenes.
    for (const auto& [slot, entry] : engine->registry().entries()) slots.push_back(slot);
    ASSERT_GE(slots.size(), 7u);
    int withPanel = 0;
    for (int slot : slots) {
        Load(slot);
        Frames(2);
        const std::string name = engine->activeSceneName();
        // Whether the scene holds an Exit decides which of the two back key rules it is held to.
        if (!scene().FindObjectOfType<shell::Exit>()) {
            Key("escape");
            Frames(1);
            EXPECT_EQ(engine->activeSceneSlot(), kMainMenu) << name << ": the back key led nowhere";
            EXPECT_TRUE(log->contains(shell::BackKey::kLogLine)) << name;
            continue;
        }
        ++withPanel;
        EXPECT_FALSE(Shown("ExitPanel")) << name;
        Key("escape");
        EXPECT_TRUE(Shown("ExitPanel")) << name;
        Key("escape");
        EXPECT_TRUE(Shown("ExitPanel")) << "a second back key press closed it, " << name;
        EXPECT_EQ(engine->activeSceneSlot(), slot) << name << ": the back key left the scene behind its panel";
        TapWidget("ExitNo");
        EXPECT_FALSE(Shown("ExitPanel")) << name;
        // The main menu is already the goal, and its panel has no ExitYes to tap.
        if (slot == kMainMenu) continue;
        Key("escape");
        TapWidget("ExitYes");
        Frames(1);
        EXPECT_EQ(engine->activeSceneSlot(), kMainMenu) << name << ": the panel's main menu";
    }
    // With fifteen levels this asks for at least 21 scenes. Without the count, a scene that lost
    // its panel would take the other branch above and still pass.
    EXPECT_GE(withPanel, 6 + kLevelCount) << "the menus, the games and the levels have exit panels";
}

TEST_F(Navigation, ExitPanelGoesToTheMenuOrQuits) {
    Load(kLocal);
    Frames(2);
    Key("escape");
    TapWidget("ExitYes");
    EXPECT_EQ(engine->activeSceneSlot(), kMainMenu);
    // The menu takes no presses while it opens, so OpenExit can be tapped only after this wait.
    Advance(0.3);
    EXPECT_EQ(Object("ExitYes"), nullptr) << "the main menu's exit panel does not offer the menu";
    TapWidget("OpenExit");
    TapWidget("ExitQuit");
    EXPECT_TRUE(engine->platform().quitRequested());
}

TEST_F(Navigation, PlaySceneMenuButtonOpensTheExitPanelAndRestartReloads) {
    Load(kAI);
    Frames(2);
    TapWidget("OpenGameMenu");
    EXPECT_TRUE(Shown("ExitPanel"));
    const auto loads = engine->sceneLoadCount();
    TapWidget("ExitRestart");
    EXPECT_EQ(engine->activeSceneSlot(), kAI);
    EXPECT_EQ(engine->sceneLoadCount(), loads + 1);
    // The reloaded scene must start with its panel closed, though the restart was pressed on an
    // open one.
    Frames(1);
    EXPECT_FALSE(Shown("ExitPanel"));
}

// --- countdown ------------------------------------------------------------------------------------

TEST(Countdown, LabelRoundsHalfToEvenAndKeepsTheSignInFront) {
    // Halves go to the even second: 0.5 gives 00, while 1.5 and 2.5 both give 02. 59.7 would round
    // to 60 seconds, which has no text. Just below zero the minutes round down to -1 while the
    // seconds round to 00, hence "-01 : 00". Minutes may grow past two digits, as 6000 s shows.
    const struct {
        float seconds;
        std::optional<std::string> text;
    } cases[] = {
        {90.0f, "01 : 30"},          {90.0f - 1.0f / 60.0f, "01 : 30"}, {59.4f, "00 : 59"},
        {59.7f, std::nullopt},       {0.5f, "00 : 00"},                 {1.5f, "00 : 02"},
        {2.5f, "00 : 02"},           {600.0f, "10 : 00"},               {6000.0f, "100 : 00"},
        {-1.0f / 60.0f, "-01 : 00"}, {0.0f, "00 : 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::CountdownText(c.seconds), c.text) << c.seconds;
}

class CountdownScene : public ShellFixture {
protected:
    // Registers a scene with a Timeout wired by hand and loads it. The builder runs during Load
    // and stores the component's address in the member, so the returned reference is good only
    // until the next load.
    shell::Timeout& Build(float seconds) {
        engine->registry().Register(40, "Countdown", [this, seconds](engine::Scene& s) {
            engine::GameObject& panel = s.CreateObject("TimeoutPanel");
            panel.AddComponent<engine::Panel>();
            engine::GameObject& label = s.CreateObject("TimeOutText");
            auto& text = label.AddComponent<engine::Text>();
            auto& t = s.CreateObject("Timeout").AddComponent<shell::Timeout>();
            t.time = seconds;
            t.TimeoutPanel = &panel;
            t.TimeOutText = &text;
            timeout = &t;
        });
        Load(40);
        return *timeout;
    }
    std::string Label() { return Widget<engine::Text>("TimeOutText")->text; }
    // Set by the scene builder; null until Build has loaded the scene.
    shell::Timeout* timeout = nullptr;
};

TEST_F(CountdownScene, NinetySecondsReadOneMinuteThirtyInTheFirstFrame) {
    Build(90.0f);
    Frames(1);
    EXPECT_EQ(Label(), "01 : 30");
    EXPECT_FALSE(Shown("TimeoutPanel"));
    // With a sixtieth of a second gone in the first frame, about 59.98 s are left. That rounds to
    // 60 and has no text, so the label keeps the last one written, "01 : 00".
    Advance(30.0);
    EXPECT_EQ(Label(), "01 : 00");
}

TEST_F(CountdownScene, StartedAtZeroItReadsMinusOneMinuteShowsThePanelAndStops) {
    shell::Timeout& t = Build(0.0f);
    Frames(1);
    EXPECT_EQ(Label(), "-01 : 00");
    EXPECT_TRUE(Shown("TimeoutPanel"));
    // Kept to compare exactly: a stopped countdown must leave the very same float after thirty
    // more frames.
    const float after = t.time;
    EXPECT_LT(after, 0.0f);
    Frames(30);
    EXPECT_EQ(t.time, after) << "the countdown went on below zero";
    EXPECT_EQ(Label(), "-01 : 00");
}

// --- animated menus and the mode switch ----------------------------------------------------------

TEST_F(Navigation, ShowMenuOfTheCurrentMenuClosesAndOpensItAgain) {
    Load(kMainMenu);
    Frames(1);
    auto* home = Widget<shell::Menu>("HomePanel");
    auto* managers = Widget<shell::ManuManager>("MenuManagers");
    ASSERT_TRUE(home && managers);
    ASSERT_EQ(managers->CurrentMenu, home);
    // Called only to empty the record of states played while the menu loaded, so the next call
    // returns what ShowMenu played.
    home->animator->TakePlayedStates();
    managers->ShowMenu(home);
    EXPECT_EQ(home->animator->TakePlayedStates(), (std::vector<std::string>{"Closed", "Open"}));
    EXPECT_TRUE(home->Isopen());
}

TEST_F(Navigation, AMenuTakesNoPressesWhileItOpensAndAllOnceShown) {
    Load(kMainMenu);
    Frames(1);
    auto* home = Widget<shell::Menu>("HomePanel");
    // One frame after the load the menu is still in its opening state; it reaches "Shown" only
    // after kOpenSeconds.
    ASSERT_EQ(home->animator->currentStateName(), "Open");
    EXPECT_FALSE(home->canvasGroupe->interactable);
    EXPECT_FALSE(home->canvasGroupe->blocksRaycasts);
    EXPECT_FALSE(Pressable("PlayComputer"));
    Advance(shell::kOpenSeconds + 0.05);
    EXPECT_EQ(home->animator->currentStateName(), "Shown");
    EXPECT_TRUE(home->canvasGroupe->interactable);
    EXPECT_TRUE(Pressable("PlayComputer"));
}

TEST_F(Navigation, TheModeSwitchShowsVersusGamesOrChallenges) {
    Load(kMainMenu);
    Advance(0.3);
    EXPECT_TRUE(Shown("PlayComputer"));
    EXPECT_FALSE(Shown("PlayLevels"));
    // The switch starts on, which shows the versus games; off shows the challenges, PlayLevels and
    // PlayTrials among them.
    TapWidget("ModeSwitch");
    Frames(1);
    EXPECT_FALSE(Widget<engine::Toggle>("ModeSwitch")->isOn());
    EXPECT_FALSE(Shown("PlayComputer"));
    EXPECT_TRUE(Shown("PlayLevels"));
    TapWidget("ModeSwitch");
    Frames(1);
    EXPECT_TRUE(Shown("PlayComputer"));
    EXPECT_FALSE(Shown("PlayTrials"));
}

TEST_F(Navigation, ModeButtonsAreEnabledExactlyWhenTheirSceneExists) {
    const struct {
        const char* button;
        int slot;
    } modes[] = {{"PlayComputer", kAI}, {"PlayTwo", kLocal}, {"PlayOnline", kOnline}, {"PlayDragBoard", kDragBoard},
                 {"PlayFourInARow", kFourInARow}, {"PlayTrials", kTrials}, {"PlayLevels", kFirstLevel}};
    for (const bool registerAll : {false, true}) {
        if (registerAll)
            for (const auto& m : modes)
                if (!engine->registry().Get(m.slot)) engine->registry().Register(m.slot, "Stand-in", [](engine::Scene&) {});
        Load(kMainMenu);
        Frames(1);
        for (const auto& m : modes) {
            auto* b = Widget<engine::Button>(m.button);
            ASSERT_NE(b, nullptr) << m.button;
            const bool exists = engine->registry().Get(m.slot) != nullptr;
            EXPECT_EQ(b->interactable, exists) << m.button;
            EXPECT_EQ(b->label.find("coming soon") != std::string::npos, !exists) << m.button << ": " << b->label;
        }
    }
}

// A build that cannot have a mode (online play in a browser) says why on its button.
TEST_F(Navigation, AModeTheBuildCannotHaveSaysWhyOnItsButton) {
    // Registered first, so that SetUnavailable has a scene to take away.
    engine->registry().Register(kOnline, "Stand-in", [](engine::Scene&) {});
    engine->registry().SetUnavailable(kOnline, "not in the browser");
    EXPECT_EQ(engine->registry().Get(kOnline), nullptr) << "the scene registered before is gone";
    Load(kMainMenu);
    Frames(1);
    auto* online = Widget<engine::Button>("PlayOnline");
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->label, "Online (not in the browser)");
    EXPECT_FALSE(online->interactable);
    // A slot that was never marked unavailable has no reason, which reads as null.
    EXPECT_EQ(engine->registry().UnavailableReason(kLocal), nullptr);
}

}  // namespace
}  // namespace c3d::test
