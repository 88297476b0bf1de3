#pragma once

#include <string>
#include <vector>

#include "store/ads/ad_controller.h"

namespace test {

/// Rewarded videos for tests. Each video asked for ends at once as `NextAnswer` says, or waits for `Finish`.
class TestAdService : public IAdController {
public:
    enum class Answer { Watched, Failed, Held };

    /// Turns ads on for the build, as outside the streaming service, and gives the ad director this service. The
    /// player has answered the targeted-ads question unless `consentAnswered` is false.
    static Ref<TestAdService> Install(bool consentAnswered = true);

    bool IsInitialized() const override { return true; }
    void Init() override {}
    void Validate() override {}
    bool HasRewardedVideoLoaded(const std::string&) const override { return Available; }
    bool IsRewardedVideoAvailable() const override { return Available; }
    bool IsRewardedPlacementVideoCapped(const std::string&) const override { return Capped; }
    void ShowRewardedVideo(const CompleteCallback& onComplete, const std::string& placement,
                           const std::string& offeredUUID) override;
    void SetAdAcceptance(bool accepted) override { Acceptances.push_back(accepted); }
    std::string GetPlacementInfo(const std::string&) const override { return "test"; }

    /// Ends the video that is held; nothing when none is.
    void Finish(bool watched);
    bool IsHeld() const { return static_cast<bool>(m_OnComplete); }

    bool Available = true;
    bool Capped = false;
    Answer NextAnswer = Answer::Watched;
    /// The placements of the videos shown, in order.
    std::vector<std::string> Shown;
    /// The consent answers passed on, in order.
    std::vector<bool> Acceptances;

private:
    CompleteCallback m_OnComplete;
};

} // namespace test
