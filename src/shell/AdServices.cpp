/*
 * Simulates two advert services on the caller's clock. AdLoad is the shared core: Start arms a
 * load, Advance completes it once its time has come, and TakeFinished hands the outcome over once.
 * RewardedVideo and HouseVideoNetwork add playback with an end time and turn outcomes into events
 * or a retry.
 */
#include "shell/AdServices.h"

#include <algorithm>

namespace c3d::shell {

void AdLoad::Start(double now) {
    // A second call during a load, or while a loaded advert is still unused, leaves everything as
    // it was.
    if (loaded_ || loading_) return;
    loading_ = true;
    readyAt_ = now + kAdLoadSeconds;
}

void AdLoad::Advance(double now, bool fail) {
    // The small tolerance lets a clock summed from frame times reach the deadline despite
    // rounding. `fail` counts as it stands now, not at Start.
    if (!loading_ || now + 1e-9 < readyAt_) return;
    loading_ = false;
    loaded_ = !fail;
    failed_ = fail;
    finished_ = true;
}

bool AdLoad::TakeFinished(bool& failed) {
    if (!finished_) return false;
    finished_ = false;
    failed = failed_;
    return true;
}

void InterstitialAd::Show() {
    if (!load.loaded()) return;
    load.UseUp();
    showing = true;
}

void RewardedVideo::LoadAd(const AdRequest&, const std::string& id, double now) {
    unitId = id;
    load.Start(now);
}

void RewardedVideo::Show(double now) {
    if (!load.loaded() || showing_) return;
    load.UseUp();
    showing_ = true;
    completed_ = false;
    endsAt_ = now + kVideoSeconds;
}

void RewardedVideo::Close() {
    if (!showing_) return;
    showing_ = false;
    if (OnAdClosed) OnAdClosed();
}

double RewardedVideo::remaining(double now) const { return showing_ ? std::max(0.0, endsAt_ - now) : 0.0; }

void RewardedVideo::Advance(double now, bool failLoads) {
    load.Advance(now, failLoads);
    bool failed = false;
    if (load.TakeFinished(failed)) {
        if (failed && OnAdFailedToLoad) OnAdFailedToLoad();
        if (!failed && OnAdLoaded) OnAdLoaded();
    }
    // completed_ limits the event to one per showing; the video stays open until Close.
    if (showing_ && !completed_ && now + 1e-9 >= endsAt_) {
        completed_ = true;
        if (OnAdCompleted) OnAdCompleted();
    }
}

std::unique_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    // The flag goes in by address, so changing it later also affects banners already handed out.
    return std::make_unique<BannerView>(unitId, size, position, &failLoads);
}

std::unique_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<InterstitialAd>(unitId, &failLoads);
}

void HouseAdNetwork::Advance(double now) { rewarded_.Advance(now, failLoads); }

void HouseVideoNetwork::Initialize(const std::string& id, bool test) {
    gameId = id;
    testMode = test;
    initialized = true;
    load_.Start(now_);
}

bool HouseVideoNetwork::IsReady(const std::string&) const { return initialized && load_.loaded() && !showing_; }

void HouseVideoNetwork::Show() { Show("video", nullptr); }

void HouseVideoNetwork::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    if (!IsReady(placement)) {
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    load_.UseUp();
    showing_ = true;
    placement_ = placement;
    onResult_ = std::move(onResult);
    endsAt_ = now_ + kVideoSeconds;
}

void HouseVideoNetwork::Finish(ShowResult result) {
    showing_ = false;
    // Moved out first, so a Show made inside the callback meets settled state; it gets Failed, as
    // the next load has only begun.
    auto callback = std::move(onResult_);
    onResult_ = nullptr;
    load_.Start(now_);  // the service fetches its next video by itself
    if (callback) callback(result);
}

void HouseVideoNetwork::Close() {
    if (showing_) Finish(now_ + 1e-9 >= endsAt_ ? ShowResult::Finished : ShowResult::Skipped);
}

void HouseVideoNetwork::Advance(double now) {
    now_ = now;
    load_.Advance(now, failLoads);
    bool failed = false;
    // Starting 5 s ahead plus the 0.5 s load ends the retry 5.5 s from now.
    if (load_.TakeFinished(failed) && failed) load_.Start(now_ + 5.0);  // try again a little later
}

}  // namespace c3d::shell
