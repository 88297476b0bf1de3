/*
 * Counts a timer down, asks the server for a batch when it runs out, and sets the timer again from
 * the reply or after a network failure.
 */
#include "items/generators/online_item_generator.h"

#include "core/time/chrono.h"
#include "engine/base/numeric.h"

OnlineItemGeneratorBase::OnlineItemGeneratorBase(Ref<IInventoryQuery> query, int64_t initialDuration,
                                                 Ref<IItemGenerationData> data, bool hasFactory)
    : ItemGeneratorBase(std::move(data), std::move(query)), m_Timer(initialDuration) {
    if (!hasFactory) throw engine::NullReferenceException("onRequest");
}

void OnlineItemGeneratorBase::Update() {
    m_Timer.Update();
    if (m_Timer.IsDone()) RequestGeneration();
}

void OnlineItemGeneratorBase::RequestGeneration() {
    // Update gets here on each call while the timer is done, so this check keeps one request open
    // at a time.
    if (!m_LastSentRequest || m_LastSentRequest->IsDone()) m_LastSentRequest = Send();
}

void OnlineItemGeneratorBase::TakeReply(const Inventory& newTotals, int64_t nextGenerationTimestamp) {
    if (const int32_t* total = FindValue(newTotals, m_Data->ItemID())) {
        // The reply holds totals, not gains: a total of 12 with 9 held reports 3.
        OnGenerated(engine::Saturate<int32_t>(int64_t{*total} - HeldQuantity()));
    }
    const int64_t now = Chrono::UtcNowTimestamp();
    // With now at 1000, a timestamp of 1300 waits 300 seconds, while 900 falls back to the full
    // duration.
    m_Timer.InitTimer(nextGenerationTimestamp > now ? nextGenerationTimestamp - now : m_Data->Duration());
}

void OnlineItemGeneratorBase::OnItemGenerationFailed(RPC::ErrorType errorType, int) {
    if (errorType == RPC::ErrorType::Network || errorType == RPC::ErrorType::NoSession) {
        m_Timer.InitTimer(NetworkFailureNextTry);
    }
}
