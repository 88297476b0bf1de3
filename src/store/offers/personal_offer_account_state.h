#pragma once

#include <cstdint>
#include <string>

#include "account/account_substate.h"
#include "engine/base/containers.h"
#include "engine/base/date_time.h"

/// The account's display records of personal offers. "Now" is the corrected clock, in whole seconds.
class IPersonalOfferAccountState : public virtual Object {
public:
    virtual bool HasSeenOffer(const std::string& offerID) const = 0;
    virtual bool TryGetFirstShownTimestamp(const std::string& offerID, int64_t& timestamp) const = 0;
    /// Replaces an older value.
    virtual void SetLastShownTimestamp(const std::string& offerID) = 0;
    /// Only when there is none.
    virtual void SetFirstShownTimestamp(const std::string& offerID) = 0;
    /// Zero without a record; scaled by `TimeScale`.
    virtual TimeSpan GetTimeSinceLastShown(const std::string& offerID) const = 0;
    virtual TimeSpan GetTimeSinceFirstShown(const std::string& offerID) const = 0;
    /// Now when there is none.
    virtual DateTime GetFirstShownTime(const std::string& offerID) const = 0;
    virtual int32_t GetCycleCompletionCount(const std::string& cycleID) const = 0;
    virtual void CompleteCycle(const std::string& cycleID) = 0;
    /// Forgets when the offer was shown; the cycle counts stay.
    virtual void ClearDisplayRecords(const std::string& offerID) = 0;
};

/// When each personal offer was first shown and last closed, and how often each cycle has run. It stays on the device.
class PersonalOfferAccountState : public DiskDirectorData, public IPersonalOfferAccountState {
    QUOR_TYPE(PersonalOfferAccountState);

public:
    bool HasSeenOffer(const std::string& offerID) const override;
    bool TryGetFirstShownTimestamp(const std::string& offerID, int64_t& timestamp) const override;
    void SetLastShownTimestamp(const std::string& offerID) override;
    void SetFirstShownTimestamp(const std::string& offerID) override;
    TimeSpan GetTimeSinceLastShown(const std::string& offerID) const override;
    TimeSpan GetTimeSinceFirstShown(const std::string& offerID) const override;
    DateTime GetFirstShownTime(const std::string& offerID) const override;
    int32_t GetCycleCompletionCount(const std::string& cycleID) const override;
    void CompleteCycle(const std::string& cycleID) override;
    void ClearDisplayRecords(const std::string& offerID) override;

    /// A development aid: every elapsed time that the state reports is multiplied by it.
    int32_t TimeScale = 1;

private:
    TimeSpan TimeSince(const OrderedMap<std::string, int64_t>& records, const std::string& offerID) const;

    OrderedMap<std::string, int64_t> m_LastShown;
    OrderedMap<std::string, int64_t> m_FirstShown;
    OrderedMap<std::string, int32_t> m_CyclesCount;
};
