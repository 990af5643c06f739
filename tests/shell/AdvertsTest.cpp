// The advert controller over its local stand-in services: loading, showing, closing, where
// adverts may appear, and switching them off.
#include "ShellFixture.h"
#include "board/Board.h"
#include "shell/Exit.h"
#include "shell/MainManu.h"
#include "shell/StoreKeys.h"

namespace c3d::test {
namespace {

using namespace c3d::scenes;
using shell::AdManager;

// Each test loads real scenes, moves simulated time forward and then checks which widgets show,
// what was logged and the state held by AdManager::Instance. The controller begins loading in its
// first frame and a load needs kAdLoadSeconds, so tests that need ready adverts go through
// MenuWithAdvertsLoaded. After a show request they run a frame before looking for the advert on
// screen. The stored setting and the command-line option outlast a scene load, so tests that
// change them must order their steps with care.
class Adverts : public ShellFixture {
protected:
    // Reads the static instance on each call, so a test that has rebuilt the engine gets the
    // current controller and not a reference it kept.
    AdManager& Ads() {
        EXPECT_NE(AdManager::Instance, nullptr);
        return *AdManager::Instance;
    }
    // The menu up, every advert loaded.
    void MenuWithAdvertsLoaded() {
        Load(kMainMenu);
        // Loading starts in the first frame after the scene load, not at the load itself, so the
        // extra 0.1 s keeps the wait from ending just short.
        Advance(shell::kAdLoadSeconds + 0.1);
    }
};

TEST_F(Adverts, AnInterstitialShownBeforeItLoadedShowsNothingStartsALoadAndLogs) {
    Load(kMainMenu);
    Frames(1);  // the controller's start: every advert starts loading
    AdManager& ads = Ads();
    ASSERT_FALSE(ads.myInterstitial->IsLoaded());
    // Emptied here so that the line found below can only come from this show request.
    log->clear();
    ads.ShowInterstitial();
    EXPECT_TRUE(log->contains("intertetial"));
    Frames(1);
    EXPECT_FALSE(Shown("AdInterstitial"));
    Advance(shell::kAdLoadSeconds);
    EXPECT_TRUE(ads.myInterstitial->IsLoaded());
    ads.ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(Shown("AdInterstitial"));
    EXPECT_FALSE(ads.myInterstitial->IsLoaded()) << "a shown interstitial is used up";
}

TEST_F(Adverts, AnInterstitialCanAlwaysBeClosedAndTakesEveryPressUntilThen) {
    MenuWithAdvertsLoaded();
    Ads().ShowInterstitial();
    Frames(1);
    EXPECT_FALSE(Pressable("OpenSettings")) << "the menu took a press through the advert";
    EXPECT_TRUE(Pressable("AdInterstitialClose"));
    TapWidget("AdInterstitialClose");
    Frames(1);
    EXPECT_FALSE(Shown("AdInterstitial"));
    EXPECT_TRUE(Pressable("OpenSettings"));
}

TEST_F(Adverts, ASecondControllerRemovesItselfAtCreationAndNeverStarts) {
    MenuWithAdvertsLoaded();
    AdManager* first = AdManager::Instance;
    engine::GameObject& copy = scene().CreateObject("Another AdManager");
    copy.AddComponent<AdManager>();
    // Checked before any frame runs: the copy has to remove itself while it is being added. The
    // two frames after this would start it if it were still alive.
    EXPECT_TRUE(copy.removed());
    Frames(2);
    EXPECT_EQ(AdManager::Instance, first);
    // A scene change clears ordinary objects, so finding the same pointer afterwards shows that
    // the controller is kept across scenes.
    Load(kSettings);
    Frames(1);
    EXPECT_EQ(AdManager::Instance, first) << "the controller did not survive the scene load";
}

TEST_F(Adverts, ClosingARewardedVideoReloadsItOnlyWhenItIsNotLoaded) {
    MenuWithAdvertsLoaded();
    AdManager& ads = Ads();
    ASSERT_TRUE(ads.myRewardAd->IsLoaded());
    ads.ShowReward();
    Frames(1);
    EXPECT_TRUE(Shown("AdVideo"));
    EXPECT_FALSE(ads.myRewardAd->IsLoaded());
    TapWidget("AdVideoClose");
    // Read straight after the tap, before the load time can pass, so it catches the reload while
    // it is still running.
    EXPECT_TRUE(ads.myRewardAd->load.loading()) << "closing did not reload the used video";
    Advance(shell::kAdLoadSeconds + 0.05);
    ASSERT_TRUE(ads.myRewardAd->IsLoaded());
    // Called directly because no video is on screen to be closed. The handler must see that one is
    // loaded and leave it alone.
    ads.myRewardAd->OnAdClosed();  // a close event while a video is loaded
    EXPECT_FALSE(ads.myRewardAd->load.loading());
}

TEST_F(Adverts, TheExitAdvertIsTheSecondServicesVideoWhenReadyElseTheInterstitial) {
    MenuWithAdvertsLoaded();
    // Without a ready video the first exit would already fall back to the interstitial, and the
    // preferred choice would go untested.
    ASSERT_TRUE(Ads().secondary->IsReady());
    TapWidget("OpenExit");
    Frames(1);
    EXPECT_TRUE(Ads().secondary->IsShowing());
    EXPECT_TRUE(Shown("AdVideo"));
    TapWidget("AdVideoClose");
    EXPECT_FALSE(Ads().secondary->IsReady()) << "a shown video is used up until the service fetched another";
    TapWidget("ExitNo");
    // No load time passes between the two openings, so the second service has nothing to show and
    // the interstitial, loaded since the menu came up and not yet used, takes its place.
    TapWidget("OpenExit");
    Frames(1);
    EXPECT_TRUE(Shown("AdInterstitial"));
}

TEST_F(Adverts, NoAdvertOverABoardInPlay) {
    MenuWithAdvertsLoaded();
    EXPECT_TRUE(Shown("AdBanner")) << "the menu shows its banner";
    Load(kAI);
    Frames(2);
    EXPECT_FALSE(Shown("AdBanner"));
    Key("escape");
    Frames(1);
    EXPECT_FALSE(Shown("AdInterstitial")) << "the exit panel of a game showed an advert";
    EXPECT_FALSE(Shown("AdVideo"));
    // After the end of a game the advert waits, and never comes when a new game started first.
    Widget<Board>("StartPoint")->VictoryB();
    Advance(1.0);
    Widget<shell::MainManu>("Navigation")->Restart();
    // Waits past the full delay counted from the restart, so an advert still pending from the
    // finished game would have appeared by now.
    Advance(AdManager::kAfterGameSeconds + 0.5);
    EXPECT_FALSE(Shown("AdInterstitial"));
    EXPECT_FALSE(Shown("AdVideo"));
    Widget<Board>("StartPoint")->VictoryB();
    // The two waits straddle the delay: the first ends 0.2 s before it, and the next 0.5 s ends
    // 0.3 s after it.
    Advance(AdManager::kAfterGameSeconds - 0.2);
    EXPECT_FALSE(Shown("AdVideo")) << "the advert covered the result at once";
    Advance(0.5);
    EXPECT_TRUE(Shown("AdVideo") || Shown("AdInterstitial"));
}

TEST_F(Adverts, OffBySettingOrCommandLineNothingShows) {
    // Each switch is tried alone: the second pass turns the setting back on, so only the
    // command-line option can be keeping adverts away.
    for (const bool bySetting : {true, false}) {
        if (bySetting) {
            store().SetInt(shell::keys::kAdverts, 0);
        } else {
            store().SetInt(shell::keys::kAdverts, 1);
            options.adverts = false;
            MakeEngine();
        }
        MenuWithAdvertsLoaded();
        log->clear();
        Ads().ShowInterstitial();
        Ads().ShowReward();
        AdManager::ShowSecondaryVideo();
        Frames(1);
        for (const char* view : {"AdBanner", "AdInterstitial", "AdVideo", "AdRectangle"})
            EXPECT_FALSE(Shown(view)) << view << (bySetting ? " (setting)" : " (command line)");
        // A show request with nothing loaded writes this line, so its absence means the request
        // was dropped before it got that far.
        EXPECT_FALSE(log->contains("intertetial"));
        Load(kStatistics);
        Frames(2);
        EXPECT_FALSE(Shown("WatchVideo")) << "a video button that can show nothing";
        EXPECT_FALSE(Shown("AdRectangle"));
        Load(kSettings);
        Frames(1);
        EXPECT_EQ(Widget<engine::Text>("AdvertsLabel")->text,
                  bySetting ? "Show adverts" : "Show adverts (off in this run)");
    }
    // With both switches on again the button returns, which ties its absence above to the switches
    // and not to the scene.
    store().SetInt(shell::keys::kAdverts, 1);
    options.adverts = true;
    MakeEngine();
    Load(kStatistics);
    Frames(2);
    EXPECT_TRUE(Shown("WatchVideo"));
}

TEST_F(Adverts, TurningAdvertsOffClosesWhatShows) {
    MenuWithAdvertsLoaded();
    Ads().ShowInterstitial();
    Frames(1);
    ASSERT_TRUE(Shown("AdInterstitial"));
    // Only the store is written, with no call to the controller, which has to notice the change by
    // itself within a frame.
    store().SetInt(shell::keys::kAdverts, 0);
    Frames(1);
    EXPECT_FALSE(Shown("AdInterstitial"));
    EXPECT_FALSE(Shown("AdBanner"));
}

TEST_F(Adverts, AFailedLoadIsNotReportedAndTheNextShowLoadsAgain) {
    Load(kMainMenu);
    Frames(1);
    auto* house = dynamic_cast<shell::HouseAdNetwork*>(Ads().primary.get());
    ASSERT_NE(house, nullptr);
    // Set after the loads have begun, so this also relies on the outcome being decided when a load
    // finishes and not when it starts.
    house->failLoads = true;
    Advance(shell::kAdLoadSeconds + 0.1);
    EXPECT_FALSE(Ads().myInterstitial->IsLoaded());
    house->failLoads = false;
    // With nothing loaded, this request shows nothing and only starts a new load. The second
    // request, after the wait, is the one that shows the advert.
    Ads().ShowInterstitial();
    Frames(1);
    EXPECT_FALSE(Shown("AdInterstitial"));
    Advance(shell::kAdLoadSeconds + 0.1);
    Ads().ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(Shown("AdInterstitial"));
}

TEST_F(Adverts, SplashAsksForItsInterstitialAfterSixSeconds) {
    Load(kSplash);
    Advance(5.9);
    EXPECT_FALSE(log->contains("SP_intertetial"));
    // The checks fall at 5.9 s and 6.1 s, either side of the six seconds.
    Advance(0.2);
    EXPECT_TRUE(log->contains("SP_intertetial"));
    EXPECT_TRUE(Shown("AdInterstitial"));
}

// Open on a house advert goes to the mode it advertises, through the menu's navigation: the
// game for two after the menu's half-second pause and its log line, as the menu's buttons go.
TEST_F(Adverts, OpenOnAnAdvertGoesToTheModeItAdvertises) {
    const struct {
        std::string title;
        int levelReached;
        int slot;
    } adverts[] = {{"Challenge levels", 1, levelSlot(1)},
                   {"Challenge levels", 7, levelSlot(7)},  // the level still to win
                   {"Two players", 1, kLocal},
                   {"Computer trials", 1, kTrials}};
    for (const auto& a : adverts) {
        store().SetInt(shell::keys::kLevelReached, a.levelReached);
        MenuWithAdvertsLoaded();
        // The bound of six turns makes a title that never comes up fail the assertion below
        // instead of looping for ever.
        for (int shown = 0; shown < 6 && Widget<engine::Text>("AdBannerTitle")->text != a.title; ++shown) {
            Ads().HideBanner();
            Ads().ShowBanner();  // the next advert in turn
            Frames(1);
        }
        ASSERT_EQ(Widget<engine::Text>("AdBannerTitle")->text, a.title);
        if (a.title == "Challenge levels")
            EXPECT_NE(Widget<engine::Text>("AdRectangleText")->text.find("Level " + std::to_string(a.levelReached) + " is open"),
                      std::string::npos);
        // Cleared just before the tap, so the play line looked for at the end belongs to this case
        // and not to an earlier one.
        log->clear();
        TapWidget("AdBannerOpen");
        EXPECT_FALSE(Shown("AdBanner"));
        Advance(a.slot == kLocal ? 0.55 : 0.02);  // the trials play on at once: no more frames
        EXPECT_EQ(engine->activeSceneSlot(), a.slot) << a.title;
        EXPECT_EQ(log->contains(shell::MainManu::kPlayLogLine), a.slot == kLocal) << a.title;
    }
}

}  // namespace
}  // namespace c3d::test
