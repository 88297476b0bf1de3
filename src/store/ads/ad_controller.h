#pragma once

#include <string>

#include "engine/base/delegate.h"
#include "engine/base/object.h"

/// The ad network behind the ad director. Its callback comes on the main thread.
class IAdController : public virtual Object {
public:
    using CompleteCallback = Delegate<void(bool)>;

    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
    virtual void Validate() = 0;
    virtual bool HasRewardedVideoLoaded(const std::string& placement) const = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    /// The placement's watch limit is reached.
    virtual bool IsRewardedPlacementVideoCapped(const std::string& placement) const = 0;
    /// Calls `onComplete` once, with whether the reward was earned.
    virtual void ShowRewardedVideo(const CompleteCallback& onComplete, const std::string& placement,
                                   const std::string& offeredUUID) = 0;
    /// The player's answer to targeted ads.
    virtual void SetAdAcceptance(bool accepted) = 0;
    /// For logs.
    virtual std::string GetPlacementInfo(const std::string& placement) const = 0;
};

/// The controller of builds without an ad network: every answer is the development option "Editor Toggle Ads", on
/// in development builds and off in release builds. So a release build has no video, and a development build grants
/// every ad at once.
class DummyAdController : public IAdController {
    QUOR_TYPE(DummyAdController);

public:
    bool IsInitialized() const override { return true; }
    void Init() override {}
    void Validate() override {}
    bool HasRewardedVideoLoaded(const std::string& placement) const override { return AdsOn(); }
    bool IsRewardedVideoAvailable() const override { return AdsOn(); }
    /// Never: without a network no placement is capped, there is only no video, which is what a release build shows.
    bool IsRewardedPlacementVideoCapped(const std::string& placement) const override { return false; }
    void ShowRewardedVideo(const CompleteCallback& onComplete, const std::string& placement,
                           const std::string& offeredUUID) override {
        onComplete(AdsOn());
    }
    void SetAdAcceptance(bool accepted) override {}
    std::string GetPlacementInfo(const std::string& placement) const override { return "null"; }

private:
    static bool AdsOn();
};
