#include "support/test_ad_service.h"

#include "core/build_config.h"
#include "store/ads/ad_manager.h"

namespace test {

Ref<TestAdService> TestAdService::Install() {
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
    const auto service = New<TestAdService>();
    QuorAdDirector::Instance()->SetRewardedAdController(service);
    return service;
}

void TestAdService::ShowRewardedVideo(const std::string& placement, const Action& onWatched, const Action& onFailed) {
    Shown.push_back(placement);
    m_OnWatched = onWatched;
    m_OnFailed = onFailed;
    if (NextAnswer != Answer::Held) Finish(NextAnswer == Answer::Watched);
}

void TestAdService::Finish(bool watched) {
    const Action done = watched ? m_OnWatched : m_OnFailed;
    m_OnWatched = {};
    m_OnFailed = {};
    if (done) done();
}

} // namespace test
