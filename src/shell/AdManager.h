#pragma once
// The one place that talks to the advert services. It lives for the whole run (it survives
// scene loads; a second one removes itself at creation and never starts), loads every advert at
// its first frame and offers the show and hide operations the menus, the splash, the exit
// panel and the end of a game call through AdManager::Instance. No reward is ever granted.
//
// The services are local stand-ins (AdServices.h); what they show is drawn here as in-app
// placeholder panels that advertise another mode of the game: a banner at the bottom of the
// screen, a medium rectangle, an interstitial card and a video panel. Each placeholder has a
// "Close" button that works at once, and an "Open" button that goes to the mode it advertises
// (through the scene's MainManu where it has one: the game for two after its pause).
//
// Where adverts may appear: the banner and the rectangle only in the menu screens (a load of any
// other scene hides them); interstitials and videos at the splash, the menu's exit panel and
// after a game has ended (kAfterGameSeconds later, and not at all when another scene has been
// loaded meanwhile), so that no advert covers a board or takes its taps while a game is played.
// With adverts off (the "adverts" setting 0, or `allowed` false from --no-adverts) nothing is
// loaded into view, shown or logged, and whatever shows is closed.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "shell/AdServices.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace c3d::shell {

class AdManager final : public engine::Component {
public:
    static constexpr double kAfterGameSeconds = 2.5;  // the result stays in view this long first
    static inline AdManager* Instance = nullptr;      // the live controller, set at its first frame

    // --- set in the scene ---------------------------------------------------------------------
    std::string primaryAppId = "house-app";
    std::string BannerId = "house-banner";
    std::string RectangleId = "house-rectangle";
    std::string InterstitialId = "house-interstitial";
    std::string SP_InterstitialId = "house-splash-interstitial";
    std::string primaryRewardId = "house-reward";
    std::string secondaryGameId = "house-game";
    AdPosition BanerPosition = AdPosition::Bottom;
    AdPosition RectanglePosition = AdPosition::BottomRight;
    bool allowed = true;  // false: adverts are off for this run whatever the setting says

    // --- the services and what they hold ------------------------------------------------------
    std::unique_ptr<PrimaryAdService> primary;      // made at creation when the scene gave none
    std::unique_ptr<SecondaryAdService> secondary;  // made at creation when the scene gave none
    std::unique_ptr<InterstitialAd> myInterstitial;
    std::unique_ptr<InterstitialAd> my_SP_interstitial;
    std::unique_ptr<BannerView> myBanner;
    std::unique_ptr<BannerView> myRectangle;
    RewardedVideo* myRewardAd = nullptr;
    bool IsRewardFalidpopup = false;  // set by StartRewardAdEvents; nothing reads it

    AdManager();
    ~AdManager() override;

    void LoadBanner();
    void LoadRectangle();
    void LoadInterstitial();
    void LoadInterstitial_SP();
    void LoadReward();
    void ShowBanner();
    void HideBanner();
    void ShowRectangle();
    void HideRectangle();
    void ShowInterstitial();     // shows it when loaded, else starts a load; logs "intertetial"
    void ShowInterstitial_SP();  // the same for the splash's; logs "SP_intertetial"
    void ShowReward();           // shows the video when loaded, else starts a load; logs "Reward"
    void StartRewardAdEvents();
    void VideoAd_OnAdLoaded() {}
    void VideoAd_OnAdFailedToLoaded() {}
    void VideoAd_OnAdCompleted() {}
    void VideoAd_OnAdClosed();  // reloads the video when it is not loaded
    void RestartAllAds() {}
    static void ShowSecondaryVideo();  // the second service's default video, when ready and idle
    void ShowSecondaryRewardedVideo();  // its "rewardedVideo" placement, when ready and idle
    void HandleAdResult(SecondaryAdService::ShowResult) {}

    // The advert of the exit panel and of a game's end: the second service's video when it has
    // one ready, else the interstitial.
    void ShowVideoOrInterstitial();
    // A game has just ended: ShowVideoOrInterstitial after kAfterGameSeconds, unless another
    // scene loads first.
    void ShowAfterGame();

    // Whether adverts are on now (allowed and the setting).
    [[nodiscard]] bool AdvertsOn() const;
    // Closes whatever interstitial or video shows (the placeholders' Close button).
    void CloseShowing();

    // Placeholder objects (tests and scripts find them by these names too).
    engine::GameObject* bannerView = nullptr;        // "AdBanner"
    engine::GameObject* rectangleView = nullptr;     // "AdRectangle"
    engine::GameObject* interstitialView = nullptr;  // "AdInterstitial"
    engine::GameObject* videoView = nullptr;         // "AdVideo"

protected:
    void awake() override;       // survive loads; a second controller removes itself here
    void start() override;       // the start sequence
    void update() override;      // services' clocks, the load rule for banners
    void lateUpdate() override;  // placeholders follow what the services show
    void onDestroy() override;

private:
    struct HouseAdvert {
        std::string title;
        std::string text;
        int slot;
    };
    void BuildPlaceholders();
    void PickAdvert();
    void OpenAdvertised();
    engine::Coroutine AfterGame(std::uint64_t load);
    [[nodiscard]] double Now() const;

    bool removedAtCreation_ = false;
    std::uint64_t seenLoad_ = 0;
    std::size_t nextAdvert_ = 0;
    HouseAdvert current_{};
    std::vector<engine::Text*> titleLabels_;
    std::vector<engine::Text*> bodyLabels_;
    engine::Text* videoTime_ = nullptr;
};

}  // namespace c3d::shell
