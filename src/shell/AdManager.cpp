/*
 * Runs the in-app adverts by keeping two things apart: what the services say is showing, and the
 * placeholder panels that draw it. Show and hide calls change the services' state and choose the
 * advert's wording; lateUpdate then compares that state with the panels and switches them on or
 * off. awake builds the services and panels, start creates and loads the adverts and publishes
 * Instance, and from then on update moves the services' clocks, hides banners outside the menus
 * and closes what shows once adverts are off. The panels share one current advert, which is also
 * the one an "Open" button follows.
 */
#include "shell/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/SceneSlots.h"
#include "shell/MainManu.h"
#include "shell/StoreKeys.h"

namespace c3d::shell {

namespace slots = c3d::scenes;

namespace {

// The banner and rectangle use 90 and 91; the interstitial and video use 100 for the dimmed
// screen, 101 for the card and 102 for its texts and buttons. Keep the two ranges apart when
// adding a layer.
constexpr int kBannerOrder = 90;
constexpr int kOverlayOrder = 100;
constexpr glm::vec4 kAdvertBackground{0.07f, 0.27f, 0.31f, 0.97f};
constexpr glm::vec4 kTagColor{0.62f, 0.86f, 0.86f, 1.0f};

bool IsMenuScene(const std::string& name) {
    return name == slots::kMainMenuName || name == slots::kSettingsName || name == slots::kStatisticsName;
}

// Works in fractions of the screen with y growing downwards. The banner at Bottom gets x = 0.5 -
// 0.20 = 0.30 and y = 1 - 0.075 - 0.012 = 0.913; the medium rectangle at BottomRight gets x =
// 0.718 and y = 0.628. Both coordinates start out centred, so a case sets just the ones it moves.
engine::UiRect RectFor(AdSize size, AdPosition position) {
    const float w = size == AdSize::Banner ? 0.40f : 0.27f;
    const float h = size == AdSize::Banner ? 0.075f : 0.36f;
    const float margin = 0.012f;
    float x = 0.5f - w * 0.5f;
    float y = 0.5f - h * 0.5f;
    switch (position) {
        case AdPosition::Top: y = margin; break;
        case AdPosition::Bottom: y = 1.0f - h - margin; break;
        case AdPosition::Center: break;
        case AdPosition::TopLeft: x = margin; y = margin; break;
        case AdPosition::TopRight: x = 1.0f - w - margin; y = margin; break;
        case AdPosition::BottomLeft: x = margin; y = 1.0f - h - margin; break;
        case AdPosition::BottomRight: x = 1.0f - w - margin; y = 1.0f - h - margin; break;
    }
    return {x, y, w, h};
}

engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return parent.scene().CreateObject(name, std::string(engine::GameObject::kUntagged), &parent);
}

engine::Panel& AddPanel(engine::GameObject& object, engine::UiRect rect, glm::vec4 background, int order,
                        std::string title = {}) {
    auto& panel = object.AddComponent<engine::Panel>();
    panel.rect = rect;
    panel.background = background;
    panel.sortOrder = order;
    panel.title = std::move(title);
    return panel;
}

engine::Text& AddText(engine::GameObject& parent, const std::string& name, engine::UiRect rect, float scale,
                      int order, glm::vec4 color = glm::vec4(1.0f)) {
    auto& text = Child(parent, name).AddComponent<engine::Text>();
    text.rect = rect;
    text.fontScale = scale;
    text.sortOrder = order;
    text.color = color;
    return text;
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name, engine::UiRect rect,
                          std::string label, int order, std::function<void()> onClick) {
    auto& button = Child(parent, name).AddComponent<engine::Button>();
    button.rect = rect;
    button.label = std::move(label);
    button.sortOrder = order;
    button.AddListener(std::move(onClick));
    return button;
}

// Called every frame from lateUpdate, so it calls SetActive just when the state differs. A null
// object is skipped.
void Show(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

AdManager::AdManager() = default;
AdManager::~AdManager() {
    // A scene torn down with its engine runs no removal hooks: the pointer must not outlive us.
    if (Instance == this) Instance = nullptr;
}

// The one clock handed to loads, to the reward video and to the services' Advance, so that their
// times can be compared.
double AdManager::Now() const { return engine().time().time; }

void AdManager::awake() {
    scene().DontDestroyOnLoad(gameObject());
    // The search finds this component too, so a count above 1 means another manager is already
    // there. The flag is set before the removal because start, update and lateUpdate test it, and
    // the return keeps a removed manager from building services and panels.
    if (scene().FindObjectsOfType<AdManager>(true).size() > 1) {
        removedAtCreation_ = true;
        scene().DestroyImmediate(gameObject());
        return;
    }
    if (!primary) primary = std::make_unique<HouseAdNetwork>();
    if (!secondary) secondary = std::make_unique<HouseVideoNetwork>();
    BuildPlaceholders();
}

void AdManager::onDestroy() {
    // The comparison matters when a second manager removes itself: Instance then points at the
    // first one and has to stay.
    if (Instance == this) Instance = nullptr;
}

// Both services are initialized before any advert is requested from them. Until Instance is set
// here, callers that go through it find null and skip their advert.
void AdManager::start() {
    if (removedAtCreation_) return;
    primary->Initialize(primaryAppId);
    secondary->Initialize(secondaryGameId, false);
    Instance = this;
    myInterstitial = primary->CreateInterstitial(InterstitialId);
    my_SP_interstitial = primary->CreateInterstitial(SP_InterstitialId);
    // Borrowed from the primary service, not owned: replacing or resetting primary would leave
    // this pointer dangling.
    myRewardAd = &primary->Rewarded();
    LoadBanner();
    LoadRectangle();
    LoadInterstitial();
    LoadInterstitial_SP();
    if (!myRewardAd->IsLoaded()) LoadReward();
    myRewardAd->OnAdLoaded = [this] { VideoAd_OnAdLoaded(); };
    myRewardAd->OnAdFailedToLoad = [this] { VideoAd_OnAdFailedToLoaded(); };
    myRewardAd->OnAdCompleted = [this] { VideoAd_OnAdCompleted(); };
    myRewardAd->OnAdClosed = [this] { VideoAd_OnAdClosed(); };
    // Takes the current scene load as already seen, so the first update does not treat it as a new
    // one and hide a banner just shown.
    seenLoad_ = engine().sceneLoadCount();
}

// The setting counts as on when nothing is stored. It is read at each call, so switching it off
// takes effect at the next update; allowed being false overrules it.
bool AdManager::AdvertsOn() const { return allowed && engine().settings().GetInt(keys::kAdverts, 1) != 0; }

void AdManager::LoadBanner() {
    // Assigning the new view destroys the one held before, so no pointer to an earlier banner may
    // be kept across this call.
    myBanner = primary->CreateBanner(BannerId, AdSize::Banner, BanerPosition);
    myBanner->LoadAd(AdRequest{}, Now());
    // The panel was placed in awake; it is placed again here from the position the view was just
    // created with.
    if (engine::Panel* p = bannerView ? bannerView->GetComponent<engine::Panel>() : nullptr)
        p->rect = RectFor(AdSize::Banner, BanerPosition);
}

void AdManager::LoadRectangle() {
    myRectangle = primary->CreateBanner(RectangleId, AdSize::MediumRectangle, RectanglePosition);
    myRectangle->LoadAd(AdRequest{}, Now());
    if (engine::Panel* p = rectangleView ? rectangleView->GetComponent<engine::Panel>() : nullptr)
        p->rect = RectFor(AdSize::MediumRectangle, RectanglePosition);
}

void AdManager::LoadInterstitial() {
    if (myInterstitial) myInterstitial->LoadAd(AdRequest{}, Now());
}

void AdManager::LoadInterstitial_SP() {
    if (my_SP_interstitial) my_SP_interstitial->LoadAd(AdRequest{}, Now());
}

void AdManager::LoadReward() {
    if (myRewardAd) myRewardAd->LoadAd(AdRequest{}, primaryRewardId, Now());
}

void AdManager::ShowBanner() {
    if (myBanner && AdvertsOn()) {
        // The wording is chosen before the view shows. The panel itself appears when lateUpdate
        // next finds the view visible.
        PickAdvert();
        myBanner->Show();
    }
}
void AdManager::HideBanner() {
    if (myBanner) myBanner->Hide();
}
void AdManager::ShowRectangle() {
    if (myRectangle && AdvertsOn()) {
        PickAdvert();
        myRectangle->Show();
    }
}
void AdManager::HideRectangle() {
    if (myRectangle) myRectangle->Hide();
}

// A call that finds nothing loaded shows nothing: it only starts a load, and a later call can show
// the result. The log line is written in both cases, but not when adverts are off.
void AdManager::ShowInterstitial() {
    if (!myInterstitial || !AdvertsOn()) return;
    if (myInterstitial->IsLoaded()) {
        PickAdvert();
        myInterstitial->Show();
    } else {
        LoadInterstitial();
    }
    engine::Log::Info("intertetial");
}

void AdManager::ShowInterstitial_SP() {
    if (!my_SP_interstitial || !AdvertsOn()) return;
    if (my_SP_interstitial->IsLoaded()) {
        PickAdvert();
        my_SP_interstitial->Show();
    } else {
        LoadInterstitial_SP();
    }
    engine::Log::Info("SP_intertetial");
}

void AdManager::ShowReward() {
    if (!myRewardAd || !AdvertsOn()) return;
    if (myRewardAd->IsLoaded()) {
        PickAdvert();
        myRewardAd->Show(Now());
    } else {
        LoadReward();
    }
    engine::Log::Info("Reward");
}

void AdManager::StartRewardAdEvents() { IsRewardFalidpopup = true; }

void AdManager::VideoAd_OnAdClosed() {
    // Loads the next video as soon as one is closed, so that a later ShowReward need not spend its
    // call on loading.
    if (myRewardAd && !myRewardAd->IsLoaded()) LoadReward();
}

void AdManager::ShowSecondaryVideo() {
    // Being static, it goes through Instance and does nothing before the manager's start or after
    // its removal.
    AdManager* self = Instance;
    if (!self || !self->secondary || !self->AdvertsOn()) return;
    if (self->secondary->IsReady() && !self->secondary->IsShowing()) {
        self->PickAdvert();
        self->secondary->Show();
    }
}

void AdManager::ShowSecondaryRewardedVideo() {
    if (!secondary || !AdvertsOn()) return;
    if (secondary->IsReady("rewardedVideo") && !secondary->IsShowing()) {
        PickAdvert();
        secondary->Show("rewardedVideo", [this](SecondaryAdService::ShowResult r) { HandleAdResult(r); });
    }
}

void AdManager::ShowVideoOrInterstitial() {
    // The interstitial is the fallback for a second service with no video ready. Both paths check
    // AdvertsOn themselves.
    if (secondary && secondary->IsReady()) ShowSecondaryVideo();
    else ShowInterstitial();
}

// The load count is taken now and passed by value, so the coroutine keeps the number that was
// current when the game ended.
void AdManager::ShowAfterGame() { StartCoroutine(AfterGame(engine().sceneLoadCount())); }

engine::Coroutine AdManager::AfterGame(std::uint64_t load) {
    co_await engine::waitSeconds(kAfterGameSeconds);
    // If the count was 4 at the game's end and a restart has made it 5 during the wait, no advert
    // appears. A count also notices the same scene being loaded again, which a scene name would
    // not.
    if (engine().sceneLoadCount() == load) ShowVideoOrInterstitial();
}

// update calls this every frame while adverts are off, so it has to stay cheap and harmless to
// repeat.
void AdManager::CloseShowing() {
    if (myInterstitial) myInterstitial->Close();
    if (my_SP_interstitial) my_SP_interstitial->Close();
    if (myRewardAd) myRewardAd->Close();
    if (secondary && secondary->IsShowing()) secondary->Close();
}

void AdManager::update() {
    if (removedAtCreation_ || !primary) return;
    const double now = Now();
    // The clocks move before the rules below are applied, so an advert that changes state in this
    // frame is still hidden or closed in the same update.
    primary->Advance(now);
    secondary->Advance(now);
    for (BannerView* b : {myBanner.get(), myRectangle.get()})
        if (b) b->Advance(now);
    for (InterstitialAd* i : {myInterstitial.get(), my_SP_interstitial.get()})
        if (i) i->Advance(now);
    // Runs once for each change of the load count. A menu scene leaves the banners as they are;
    // any other scene hides them, which is needed because this object and its panels survive the
    // load.
    if (engine().sceneLoadCount() != seenLoad_) {
        seenLoad_ = engine().sceneLoadCount();
        if (!IsMenuScene(engine().activeSceneName())) {
            HideBanner();
            HideRectangle();
        }
    }
    if (!AdvertsOn()) {
        CloseShowing();
        HideBanner();
        HideRectangle();
    }
}

// --- placeholders --------------------------------------------------------------------------------

void AdManager::PickAdvert() {
    // The modes that exist in this build, in turn. The levels' advert offers the highest level
    // open, the one a player has still to win.
    const int level = std::clamp(engine().settings().GetInt(keys::kLevelReached, 1), 1, slots::kLevelCount);
    const std::string levelText = "Fifteen puzzles, from two men\nto a full board. Level " + std::to_string(level) +
                                  " is open.";
    // Built anew at each pick because the first entry's text and slot depend on the level reached.
    const HouseAdvert adverts[] = {
        {"Challenge levels", levelText, slots::levelSlot(level)},
        {"Two players", "Play a friend on one device:\nthe board turns to the side to move.", slots::kLocal},
        {"Computer trials", "Watch the computer play itself\nat every depth from 3 to 7.", slots::kTrials},
        {"Four in a row", "Drop your disks on a 14 x 9 board,\nwith a hint after every move.", slots::kFourInARow},
        {"Drag board", "Checkers the old way:\npick a man up and put it down.", slots::kDragBoard},
    };
    constexpr std::size_t count = std::size(adverts);
    for (std::size_t tried = 0; tried < count; ++tried) {
        // Starts at the entry after the last one used and skips slots with nothing registered.
        // With nextAdvert_ at 3 and entry 3 unregistered, entry 4 is taken and nextAdvert_ becomes
        // (3 + 1 + 1) % 5 = 0. If no slot is registered, current_ stays as it was.
        const HouseAdvert& a = adverts[(nextAdvert_ + tried) % count];
        if (!engine().registry().Get(a.slot)) continue;
        current_ = a;
        nextAdvert_ = (nextAdvert_ + tried + 1) % count;
        break;
    }
    // The labels of all the placeholders are rewritten, so a panel already on screen changes its
    // wording too and still matches what its "Open" button opens.
    for (engine::Text* t : titleLabels_) t->text = current_.title;
    for (engine::Text* t : bodyLabels_) t->text = current_.text;
}

void AdManager::OpenAdvertised() {
    // The adverts are closed before the load: the panels belong to an object that outlives the
    // scene, so an open overlay would otherwise still lie over the new one.
    CloseShowing();
    HideBanner();
    HideRectangle();
    const int slot = current_.slot;
    // current_ may have been chosen some time ago, or not at all, so the slot is looked up again.
    // When it is empty, the press just closes the adverts.
    if (!engine().registry().Get(slot)) return;
    // Through the scene's navigation where it has one, as the menu's own buttons go (the game
    // for two after its pause); straight to the slot elsewhere.
    MainManu* nav = scene().FindObjectOfType<MainManu>();
    if (!nav) {
        engine().LoadScene(slot);
    } else if (slot == slots::kLocal) {
        nav->Local();
    } else if (slot == slots::kTrials) {
        nav->Trials();
    } else if (slot >= slots::levelSlot(1) && slot <= slots::levelSlot(slots::kLevelCount)) {
        // CLG is given a level number counted from 1: the slot of level 3 gives 3. This relies on
        // the levels' slots being consecutive.
        nav->CLG(slot - slots::levelSlot(1) + 1);
    } else if (slot == slots::kDragBoard) {
        nav->DragBoard();
    } else if (slot == slots::kFourInARow) {
        nav->FourInARow();
    } else {
        engine().LoadScene(slot);
    }
}

// Runs once, from awake. The views, labels and countdown are kept as plain pointers to children of
// this object, so those children must not be destroyed separately.
void AdManager::BuildPlaceholders() {
    engine::GameObject& root = gameObject();
    auto close = [this] { CloseShowing(); };
    auto open = [this] { OpenAdvertised(); };

    // Banner: one line at the bottom of a menu screen.
    engine::GameObject& banner = Child(root, "AdBanner");
    const engine::UiRect b = RectFor(AdSize::Banner, BanerPosition);
    AddPanel(banner, b, kAdvertBackground, kBannerOrder);
    AddText(banner, "AdBannerTag", {b.x + 0.008f, b.y, 0.06f, b.h}, 0.8f, kBannerOrder + 1, kTagColor).text = "Advert";
    // For a banner starting at 0.30 the tag ends at 0.368, the title runs from 0.37 to 0.61 and
    // the button from 0.615 to 0.692, inside the banner's right edge at 0.70. Changing one width
    // means checking its neighbours.
    engine::Text& bannerTitle = AddText(banner, "AdBannerTitle", {b.x + 0.07f, b.y, b.w - 0.16f, b.h}, 1.0f, kBannerOrder + 1);
    titleLabels_.push_back(&bannerTitle);
    AddButton(banner, "AdBannerOpen", {b.x + b.w - 0.085f, b.y + b.h * 0.18f, 0.077f, b.h * 0.64f}, "Open",
              kBannerOrder + 1, open);
    bannerView = &banner;

    // Medium rectangle: a card of its own.
    engine::GameObject& rectangle = Child(root, "AdRectangle");
    const engine::UiRect r = RectFor(AdSize::MediumRectangle, RectanglePosition);
    AddPanel(rectangle, r, kAdvertBackground, kBannerOrder, "Advert");
    titleLabels_.push_back(&AddText(rectangle, "AdRectangleTitle", {r.x, r.y + 0.08f, r.w, 0.06f}, 1.4f, kBannerOrder + 1));
    bodyLabels_.push_back(&AddText(rectangle, "AdRectangleText", {r.x + 0.01f, r.y + 0.15f, r.w - 0.02f, 0.1f}, 0.85f,
                                   kBannerOrder + 1));
    AddButton(rectangle, "AdRectangleOpen", {r.x + r.w * 0.25f, r.y + r.h - 0.09f, r.w * 0.5f, 0.06f}, "Open",
              kBannerOrder + 1, open);
    rectangleView = &rectangle;

    // Interstitial and video: a card over a dimmed screen that takes every press until closed.
    auto overlay = [&](const std::string& name, const std::string& heading) -> engine::GameObject& {
        // Makes the part both overlays share and adds their labels to the lists PickAdvert fills.
        // The caller adds the buttons and keeps the returned object as its view.
        engine::GameObject& o = Child(root, name);
        AddPanel(o, {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.72f}, kOverlayOrder);
        engine::GameObject& card = Child(o, name + "Card");
        AddPanel(card, {0.27f, 0.2f, 0.46f, 0.58f}, kAdvertBackground, kOverlayOrder + 1, heading);
        titleLabels_.push_back(&AddText(o, name + "Title", {0.29f, 0.32f, 0.42f, 0.08f}, 2.0f, kOverlayOrder + 2));
        bodyLabels_.push_back(&AddText(o, name + "Text", {0.29f, 0.41f, 0.42f, 0.11f}, 1.1f, kOverlayOrder + 2));
        return o;
    };
    engine::GameObject& interstitial = overlay("AdInterstitial", "Advert");
    AddButton(interstitial, "AdInterstitialOpen", {0.31f, 0.66f, 0.18f, 0.07f}, "Open", kOverlayOrder + 2, open);
    AddButton(interstitial, "AdInterstitialClose", {0.51f, 0.66f, 0.18f, 0.07f}, "Close", kOverlayOrder + 2, close);
    interstitialView = &interstitial;

    engine::GameObject& video = overlay("AdVideo", "Video advert");
    videoTime_ = &AddText(video, "AdVideoTime", {0.29f, 0.53f, 0.42f, 0.06f}, 1.1f, kOverlayOrder + 2, kTagColor);
    // This overlay has no "Open" button, so "Close" sits in the middle, from 0.41 to 0.59.
    AddButton(video, "AdVideoClose", {0.41f, 0.66f, 0.18f, 0.07f}, "Close", kOverlayOrder + 2, close);
    videoView = &video;

    // Everything starts hidden; from here on lateUpdate decides which view is active.
    for (engine::GameObject* o : {bannerView, rectangleView, interstitialView, videoView}) o->SetActive(false);
}

void AdManager::lateUpdate() {
    if (removedAtCreation_) return;
    const bool on = AdvertsOn();
    // The ordinary and the splash interstitial share one panel, so it stays up while either is
    // showing.
    const bool interstitial = (myInterstitial && myInterstitial->showing) ||
                              (my_SP_interstitial && my_SP_interstitial->showing);
    const bool rewarded = myRewardAd && myRewardAd->showing();
    // The remaining time is asked of HouseVideoNetwork itself, not of the general service. With
    // another implementation the cast gives null and the time left counts as 0.
    auto* house = dynamic_cast<HouseVideoNetwork*>(secondary.get());
    const bool secondaryShowing = secondary && secondary->IsShowing();
    Show(bannerView, on && myBanner && myBanner->visible());
    Show(rectangleView, on && myRectangle && myRectangle->visible());
    Show(interstitialView, on && interstitial);
    Show(videoView, on && (rewarded || secondaryShowing));
    if (videoTime_ && (rewarded || secondaryShowing)) {
        // When both kinds of video are showing, the rewarded one sets the countdown.
        const double left = rewarded ? myRewardAd->remaining(Now()) : (house ? std::max(0.0, house->remaining()) : 0.0);
        // Rounded up so that the count does not reach 0 early: 4.2 seconds left reads 5 and 0.1
        // reads 1. The text changes to "The video has ended" when nothing is left, and the panel
        // stays until its service stops showing.
        const int seconds = static_cast<int>(std::ceil(left));
        videoTime_->text = seconds > 0 ? "The video ends in " + std::to_string(seconds) + " s" : "The video has ended";
    }
}

}  // namespace c3d::shell
