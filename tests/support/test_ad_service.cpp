/*
 * Installs a scripted ad controller and plays its rewarded videos by calling the completion
 * callback, at once or when the test calls `Finish`.
 */
#include "support/test_ad_service.h"

#include "core/build_config.h"
#include "store/ads/ad_manager.h"

namespace test {

Ref<TestAdService> TestAdService::Install(bool consentAnswered) {
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
    const auto service = New<TestAdService>();
    const auto ads = QuorAdDirector::Instance();
    ads->SetController(service);
    if (consentAnswered) ads->SetAdAcceptance(true);
    // Drops what the installation itself passed on, so a test sees only later answers.
    service->Acceptances.clear();
    return service;
}

void TestAdService::ShowRewardedVideo(const CompleteCallback& onComplete, const std::string& placement,
                                      const std::string& offeredUUID) {
    Shown.push_back(placement);
    m_OnComplete = onComplete;
    if (NextAnswer != Answer::Held) Finish(NextAnswer == Answer::Watched);
}

void TestAdService::Finish(bool watched) {
    // Emptied before the call, so a callback that asks for another held video doesn't lose the new
    // one's callback.
    const CompleteCallback done = std::exchange(m_OnComplete, {});
    if (done) done(watched);
}

} // namespace test
