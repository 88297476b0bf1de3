/*
 * Keeps three maps keyed by ID: when an offer was last closed, when it was first shown, and how
 * many times a cycle was completed. Elapsed times go through one helper that applies the
 * development scale, while GetFirstShownTime returns the unscaled moment for the card's countdown.
 */
#include "store/offers/personal_offer_account_state.h"

#include "core/time/chrono.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(PersonalOfferAccountState) {
    // The saved key does not match the field's name. The key strings are the saved format, so
    // renaming one would leave data stored under the old key unread.
    QUOR_FIELD(m_LastShown).Key("timestamps");
    QUOR_FIELD(m_FirstShown).Key("first_shown");
    QUOR_FIELD(m_CyclesCount).Key("cycles_count");
    QUOR_FIELDS(TimeScale);
}

bool PersonalOfferAccountState::HasSeenOffer(const std::string& offerID) const {
    // Either stamp is enough: an offer that was put into a set of cards but never closed already
    // counts as seen.
    return m_LastShown.contains(offerID) || m_FirstShown.contains(offerID);
}

bool PersonalOfferAccountState::TryGetFirstShownTimestamp(const std::string& offerID, int64_t& timestamp) const {
    const auto it = m_FirstShown.find(offerID);
    if (it == m_FirstShown.end()) return false;
    timestamp = it->second;
    return true;
}

void PersonalOfferAccountState::SetLastShownTimestamp(const std::string& offerID) {
    m_LastShown[offerID] = Chrono::UtcNowTimestamp();
}

void PersonalOfferAccountState::SetFirstShownTimestamp(const std::string& offerID) {
    if (!m_FirstShown.contains(offerID)) m_FirstShown[offerID] = Chrono::UtcNowTimestamp();
}

TimeSpan PersonalOfferAccountState::TimeSince(const OrderedMap<std::string, int64_t>& records,
                                              const std::string& offerID) const {
    const auto it = records.find(offerID);
    // An offer shown within this very second gives zero as well, so a caller that must tell the
    // two apart has to ask for the record itself.
    if (it == records.end()) return TimeSpan::Zero();
    const int64_t seconds = Chrono::UtcNowTimestamp() - it->second;
    // Both factors become doubles before they are multiplied, so the product cannot overflow an
    // integer. A stamp 90 seconds old gives 90 seconds at scale 1 and 5400 at scale 60.
    return TimeSpan::FromSeconds(static_cast<double>(TimeScale) * static_cast<double>(seconds));
}

TimeSpan PersonalOfferAccountState::GetTimeSinceLastShown(const std::string& offerID) const {
    return TimeSince(m_LastShown, offerID);
}

TimeSpan PersonalOfferAccountState::GetTimeSinceFirstShown(const std::string& offerID) const {
    return TimeSince(m_FirstShown, offerID);
}

// Both sides of every comparison are on the corrected UTC clock: a device's local time would move the countdown by
// its zone's offset.
DateTime PersonalOfferAccountState::GetFirstShownTime(const std::string& offerID) const {
    int64_t timestamp = 0;
    // Falling back to now leaves an offer without a record its full display duration.
    return TryGetFirstShownTimestamp(offerID, timestamp) ? Chrono::TimestampToDateTime(static_cast<double>(timestamp))
                                                         : Chrono::UtcNow();
}

int32_t PersonalOfferAccountState::GetCycleCompletionCount(const std::string& cycleID) const {
    const auto it = m_CyclesCount.find(cycleID);
    return it == m_CyclesCount.end() ? 0 : it->second;
}

void PersonalOfferAccountState::CompleteCycle(const std::string& cycleID) {
    // A cycle without an entry counts as 0, so its first completion stores 1.
    m_CyclesCount[cycleID] = GetCycleCompletionCount(cycleID) + 1;
}

void PersonalOfferAccountState::ClearDisplayRecords(const std::string& offerID) {
    // Both stamps have to go, since HasSeenOffer accepts either. The next query then stamps the
    // offer anew and its countdown starts over.
    m_LastShown.erase(offerID);
    m_FirstShown.erase(offerID);
}
