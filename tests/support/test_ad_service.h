#pragma once

#include <string>
#include <vector>

#include "store/ads/rewarded_ad_controller.h"

namespace test {

/// Rewarded videos for tests. Each video asked for ends at once as `NextAnswer` says, or waits for `Finish`.
class TestAdService : public IRewardedAdController {
public:
    enum class Answer { Watched, Failed, Held };

    /// Turns ads on for the build, as outside the streaming service, and gives the ad director this service.
    static Ref<TestAdService> Install();

    bool IsRewardedVideoAvailable() const override { return Available; }
    void ShowRewardedVideo(const std::string& placement, const Action& onWatched, const Action& onFailed) override;
    /// Ends the video that is held; nothing when none is.
    void Finish(bool watched);
    bool IsHeld() const { return static_cast<bool>(m_OnWatched); }

    bool Available = true;
    Answer NextAnswer = Answer::Watched;
    /// The placements of the videos shown, in order.
    std::vector<std::string> Shown;

private:
    Action m_OnWatched;
    Action m_OnFailed;
};

} // namespace test
