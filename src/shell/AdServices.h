#pragma once
// The two advert services the game talks to, as interfaces, and the local stand-ins that serve
// them: nothing goes over the network. The stand-ins keep the state a real service would
// (loading, loaded, showing) on the game's clock (Advance), and AdManager draws what they show
// as in-app placeholder panels (house adverts for the game's other modes).
//
// First service: initialised with an application id; banner views (unit id, standard banner or
// medium rectangle, a screen position) with load, show and hide; interstitials (unit id) with
// load, is-loaded and show; one rewarded video per application with load (request, unit id),
// is-loaded, show and four events. Second service: initialised with a game id and a test-mode
// flag; is-ready, is-showing, show the default video, show a named placement with a result
// callback.
//
// A load takes kLoadSeconds of game time; a stand-in told to fail (failLoads) reports the
// failure to the rewarded video's failed-to-load event and stays not loaded. An interstitial or
// video that was shown is used up: it must be loaded again before it shows again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace c3d::shell {

inline constexpr double kAdLoadSeconds = 0.5;
inline constexpr double kVideoSeconds = 5.0;  // a video plays this long unless closed first

struct AdRequest {};  // what an empty request holds: nothing

enum class AdSize { Banner, MediumRectangle };
enum class AdPosition { Top, Bottom, Center, TopLeft, TopRight, BottomLeft, BottomRight };

// Something loadable on the game's clock.
class AdLoad {
public:
    void Start(double now);
    void Advance(double now, bool fail);  // finishes a load whose time has come
    void UseUp() { loaded_ = false; }
    [[nodiscard]] bool loaded() const { return loaded_; }
    [[nodiscard]] bool loading() const { return loading_; }
    // True once, right after a load finished or failed (the caller raises its event).
    bool TakeFinished(bool& failed);

private:
    bool loaded_ = false;
    bool loading_ = false;
    bool finished_ = false;
    bool failed_ = false;
    double readyAt_ = 0.0;
};

class BannerView {
public:
    BannerView(std::string unit, AdSize adSize, AdPosition at, const bool* failLoads = nullptr)
        : unitId(std::move(unit)), size(adSize), position(at), failLoads_(failLoads) {}
    const std::string unitId;
    const AdSize size;
    const AdPosition position;
    void LoadAd(const AdRequest&, double now) { load.Start(now); }
    void Show() { shown = true; }
    void Hide() { shown = false; }
    // Drawn while shown and loaded.
    [[nodiscard]] bool visible() const { return shown && load.loaded(); }
    void Advance(double now) { load.Advance(now, failLoads_ && *failLoads_); }
    AdLoad load;
    bool shown = false;

private:
    const bool* failLoads_;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unit, const bool* failLoads = nullptr)
        : unitId(std::move(unit)), failLoads_(failLoads) {}
    const std::string unitId;
    void LoadAd(const AdRequest&, double now) { load.Start(now); }
    [[nodiscard]] bool IsLoaded() const { return load.loaded(); }
    void Show();   // only when loaded; the advert is then used up
    void Close() { showing = false; }
    void Advance(double now) { load.Advance(now, failLoads_ && *failLoads_); }
    AdLoad load;
    bool showing = false;

private:
    const bool* failLoads_;
};

class RewardedVideo {
public:
    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailedToLoad;
    std::function<void()> OnAdCompleted;
    std::function<void()> OnAdClosed;

    void LoadAd(const AdRequest&, const std::string& unitId, double now);
    [[nodiscard]] bool IsLoaded() const { return load.loaded(); }
    void Show(double now);
    void Close();  // by the player: the closed event (the completed one first when watched through)
    void Advance(double now, bool failLoads);
    [[nodiscard]] bool showing() const { return showing_; }
    [[nodiscard]] double remaining(double now) const;
    std::string unitId;
    AdLoad load;

private:
    bool showing_ = false;
    bool completed_ = false;
    double endsAt_ = 0.0;
};

class PrimaryAdService {
public:
    virtual ~PrimaryAdService() = default;
    virtual void Initialize(const std::string& appId) = 0;
    [[nodiscard]] virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                                   AdPosition position) = 0;
    [[nodiscard]] virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    [[nodiscard]] virtual RewardedVideo& Rewarded() = 0;  // one per application
    virtual void Advance(double now) = 0;
};

class SecondaryAdService {
public:
    enum class ShowResult { Finished, Skipped, Failed };
    virtual ~SecondaryAdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool IsReady(const std::string& placement = "video") const = 0;
    [[nodiscard]] virtual bool IsShowing() const = 0;
    virtual void Show() = 0;  // the default video
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
    virtual void Close() = 0;  // the player closes what shows
    virtual void Advance(double now) = 0;
};

// The local stand-ins. Banners and interstitials they hand out must not outlive them; their
// owner advances them (Advance on each) with the service.
class HouseAdNetwork final : public PrimaryAdService {
public:
    void Initialize(const std::string& id) override { appId = id; }
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideo& Rewarded() override { return rewarded_; }
    void Advance(double now) override;

    std::string appId;
    bool failLoads = false;  // tests: every load fails

private:
    RewardedVideo rewarded_;
};

class HouseVideoNetwork final : public SecondaryAdService {
public:
    void Initialize(const std::string& gameId, bool testMode) override;
    [[nodiscard]] bool IsReady(const std::string& placement = "video") const override;
    [[nodiscard]] bool IsShowing() const override { return showing_; }
    void Show() override;
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
    void Close() override;
    void Advance(double now) override;
    [[nodiscard]] double remaining() const { return endsAt_ - now_; }
    [[nodiscard]] const std::string& placement() const { return placement_; }

    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    bool failLoads = false;  // tests: the video never becomes ready

private:
    void Finish(ShowResult result);
    AdLoad load_;
    bool showing_ = false;
    double now_ = 0.0;
    double endsAt_ = 0.0;
    std::string placement_;
    std::function<void(ShowResult)> onResult_;
};

}  // namespace c3d::shell
