/*
 * Defines currency items and the table that holds them. Code asks for a known currency through a
 * static accessor, which passes a fixed ID to the private Get and on to CurrencyDB. Validation has
 * two levels: each row checks its own store link, and the table checks that the listed fixed IDs
 * have rows.
 */
#pragma once

#include <optional>
#include <string>

#include "items/keys/item_data.h"

/// An item that prices are given in.
class CurrencyData : public ItemData {
    QUOR_TYPE(CurrencyData);

public:
    // These strings are the row IDs that the accessors look up, so a change here needs the same
    // change in the currency data.
    static constexpr const char* SoftID = "Cur_Soft";
    static constexpr const char* HardID = "Cur_Hard";
    static constexpr const char* EnergyID = "Cur_Energy";
    static constexpr const char* ReviveID = "Cur_Revive";
    static constexpr const char* XPID = "Cur_XP";
    static constexpr const char* ReviveAdsID = "Cur_ReviveAds";
    static constexpr const char* TalentID = "Cur_Talent";
    // The ID differs from the member name: DashPoints() looks up "Cur_DailyDash".
    static constexpr const char* DashPointsID = "Cur_DailyDash";
    static constexpr const char* DashPointsPrevID = "Cur_DailyDashPrev";
    static constexpr const char* TaskPoints01ID = "Cur_DailyTasks";
    static constexpr const char* TaskPoints02ID = "Cur_WeeklyTasks";
    static constexpr const char* PiggybankID = "Cur_EvPiggyBank";
    // CurrencyDB::OnDataValidate checks only the IDs in this list. The size is written out, so a
    // new entry must raise 11; a size too large would leave empty IDs at the end.
    static constexpr std::array<std::string_view, 11> VALIDATE_CURRENCY_IDS_EXIST{
        SoftID,   HardID,       EnergyID,         ReviveID,       XPID,          ReviveAdsID,
        TalentID, DashPointsID, DashPointsPrevID, TaskPoints01ID, TaskPoints02ID};

    static Ref<CurrencyData> Soft() { return Get(SoftID); }
    static Ref<CurrencyData> Hard() { return Get(HardID); }
    static Ref<CurrencyData> Energy() { return Get(EnergyID); }
    static Ref<CurrencyData> Revive() { return Get(ReviveID); }
    static Ref<CurrencyData> XP() { return Get(XPID); }
    static Ref<CurrencyData> ReviveAds() { return Get(ReviveAdsID); }
    static Ref<CurrencyData> Talent() { return Get(TalentID); }
    static Ref<CurrencyData> DashPoints() { return Get(DashPointsID); }
    static Ref<CurrencyData> DashPointsPrev() { return Get(DashPointsPrevID); }
    static Ref<CurrencyData> TaskPoints01() { return Get(TaskPoints01ID); }
    static Ref<CurrencyData> TaskPoints02() { return Get(TaskPoints02ID); }
    static Ref<CurrencyData> Piggybank() { return Get(PiggybankID); }

    /// The store item that sells more of it, if any.
    const std::string& StoreItemID() const { return m_StoreItemID; }
    /// What analytics reports when the player has too little of it.
    const std::string& OutOfResourcesAnalyticsID() const { return m_OutOfResourcesAnalyticsID; }
    /// The store group of the store item, or nothing when there is no such item.
    std::optional<std::string> StoreGroupID() const;

    std::string OnDataValidate() override;

private:
    // Defined in the source file because CurrencyDB is declared only after this class.
    static Ref<CurrencyData> Get(std::string_view id);

    std::string m_StoreItemID;
    std::string m_OutOfResourcesAnalyticsID;
};

class CurrencyDB : public KeyDBBase<CurrencyDB, CurrencyData>, public virtual IDataValidate {
public:
    std::string OnDataValidate() override { return ValidateIDsExist(CurrencyData::VALIDATE_CURRENCY_IDS_EXIST); }
    void AddValidationDependencies(TypeList& dependencies) override;
};
