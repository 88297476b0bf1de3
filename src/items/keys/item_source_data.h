/*
 * Defines the rows that say why a transaction happened and the table that holds them. A caller
 * picks a cause through a static accessor, which passes a fixed ID to the private Get and on to
 * ItemSourceDB. The row is itself an analytics context: it reports its own ID as the context and
 * its stored category beside it. Code that has only a name at hand goes through
 * TryGetForGeneration and gets an error text for a missing row. Table validation checks that the
 * listed fixed IDs have rows.
 */
#pragma once

#include "data/tables/data_table.h"
#include "items/resource_analytics_context.h"

/// A named cause of transactions.
class ItemSourceData : public DataBin, public IResourceAnalyticsContext {
    QUOR_TYPE(ItemSourceData);

public:
    // Each string is a row ID and not display text: Get hands it to ItemSourceDB, and Context()
    // reports the ID of the row found. Changing one therefore needs the same change in the data
    // table, and changes the context that analytics receives.
    static constexpr const char* BattleName = "Battle";
    static constexpr const char* CostBattleStartName = "CostBattleStart";
    static constexpr const char* RoomEndXPName = "RoomEndXP";
    static constexpr const char* GeneratorName = "Generator";
    static constexpr const char* CheatName = "Cheat";
    static constexpr const char* AccountLevelUpRewardName = "AccountLevelUpReward";
    static constexpr const char* GearUpgradeName = "GearUpgrade";
    static constexpr const char* GearDismantleName = "GearDismantle";
    static constexpr const char* GearFusionName = "GearFusion";
    // NpcLuckyWheel and NpcLuckyWheelAd are separate rows, so their transactions carry different
    // contexts and may carry different categories.
    static constexpr const char* NpcLuckyWheelName = "NpcLuckyWheel";
    static constexpr const char* NpcLuckyWheelAdName = "NpcLuckyWheelAd";
    // Store purchases are split over four IDs: this one, StorePurchaseAd, StorePurchaseFree and
    // StorePurchaseIAP. Each names a row of its own, so pick the one that fits the purchase.
    static constexpr const char* StorePurchaseName = "StorePurchase";
    static constexpr const char* OutfitUpgradeName = "OutfitUpgrade";
    static constexpr const char* OutfitRankUpName = "OutfitRankUp";
    static constexpr const char* TalentUpgradeName = "TalentUpgrade";
    static constexpr const char* TalentSetCompleteName = "TalentSetComplete";
    static constexpr const char* MailRewardName = "MailReward";
    static constexpr const char* ChapterCompleteName = "ChapterComplete";
    static constexpr const char* OneClickExchangeName = "OneClickExchange";
    static constexpr const char* CampaignMilestoneName = "CampaignMilestone";
    static constexpr const char* AccountTokenName = "AccountToken";
    static constexpr const char* TutorialName = "Tutorial";
    static constexpr const char* DailyDashRewardName = "DailyDashReward";
    // The only ID here with an underscore. The accessor is WorkshopCollect(), but the data must
    // use "Workshop_Collect".
    static constexpr const char* WorkshopCollectName = "Workshop_Collect";
    static constexpr const char* StorePurchaseAdName = "StorePurchaseAd";
    static constexpr const char* ZoneEventMilestoneName = "ZoneEventMilestone";
    static constexpr const char* ZonePointsName = "ZonePoints";
    static constexpr const char* GeneratorEventName = "GeneratorEvent";
    static constexpr const char* EventExchangeName = "EventExchange";
    static constexpr const char* EventCurrencyDisposalName = "EventCurrencyDisposal";
    static constexpr const char* OutfitUnlockName = "OutfitUnlock";
    static constexpr const char* OutfitExchangeName = "OutfitExchange";
    static constexpr const char* CostEventStartName = "CostEventStart";
    static constexpr const char* NpcMasterAdName = "NpcMasterAd";
    static constexpr const char* ConsumableActivateName = "ConsumableActivate";
    static constexpr const char* BonusLootAbilityName = "BonusLootAbility";
    static constexpr const char* DungeonMilestoneName = "DungeonMilestone";
    static constexpr const char* TaskResetName = "TaskReset";
    static constexpr const char* PiggyBankName = "PiggyBank";
    static constexpr const char* OfferWallRewardName = "OfferWallReward";
    // Despite the member name this is a row ID like the others. OfferWallGameplayCategory()
    // returns the row "GamePlay", and that row's Category() is still whatever its m_Category
    // holds.
    static constexpr const char* OfferWallGameplayCategoryName = "GamePlay";
    // This ID and the two after it have no accessor below. As Get is private, outside code passes
    // the constant to ItemSourceDB, for example TryGetForGeneration(ItemSourceData::CalendarName,
    // source, error).
    static constexpr const char* StorePurchaseFreeName = "StorePurchaseFree";
    static constexpr const char* StorePurchaseIAPName = "StorePurchaseIAP";
    static constexpr const char* CalendarName = "Calendar";
    // ItemSourceDB::OnDataValidate checks the IDs in this list and no others, so a constant
    // declared above is not covered until it is added here. The size is fixed by hand at 36: a
    // 37th entry without raising it fails to compile, while a size larger than the list leaves
    // empty string views at the end, which would be checked as IDs too.
    static constexpr std::array<std::string_view, 36> VALIDATE_IDS_EXIST{BattleName,
                                                                         CostBattleStartName,
                                                                         RoomEndXPName,
                                                                         GeneratorName,
                                                                         CheatName,
                                                                         AccountLevelUpRewardName,
                                                                         GearUpgradeName,
                                                                         GearDismantleName,
                                                                         GearFusionName,
                                                                         NpcLuckyWheelName,
                                                                         NpcLuckyWheelAdName,
                                                                         StorePurchaseName,
                                                                         OutfitUpgradeName,
                                                                         TalentUpgradeName,
                                                                         TalentSetCompleteName,
                                                                         MailRewardName,
                                                                         ChapterCompleteName,
                                                                         OneClickExchangeName,
                                                                         CampaignMilestoneName,
                                                                         AccountTokenName,
                                                                         TutorialName,
                                                                         DailyDashRewardName,
                                                                         WorkshopCollectName,
                                                                         StorePurchaseAdName,
                                                                         ZoneEventMilestoneName,
                                                                         ZonePointsName,
                                                                         GeneratorEventName,
                                                                         EventExchangeName,
                                                                         EventCurrencyDisposalName,
                                                                         OutfitUnlockName,
                                                                         CostEventStartName,
                                                                         NpcMasterAdName,
                                                                         ConsumableActivateName,
                                                                         BonusLootAbilityName,
                                                                         DungeonMilestoneName,
                                                                         TaskResetName};

    // Each accessor does a fresh lookup and keeps nothing: Battle() calls Get("Battle"), which
    // calls ItemSourceDB::Get("Battle"). A new source needs its constant, a row in the data and,
    // if code is to ask for it by name, an accessor here.
    static Ref<ItemSourceData> Battle() { return Get(BattleName); }
    static Ref<ItemSourceData> CostBattleStart() { return Get(CostBattleStartName); }
    static Ref<ItemSourceData> RoomEndXP() { return Get(RoomEndXPName); }
    static Ref<ItemSourceData> Generator() { return Get(GeneratorName); }
    static Ref<ItemSourceData> Cheat() { return Get(CheatName); }
    static Ref<ItemSourceData> AccountLevelUpReward() { return Get(AccountLevelUpRewardName); }
    static Ref<ItemSourceData> GearUpgrade() { return Get(GearUpgradeName); }
    static Ref<ItemSourceData> GearDismantle() { return Get(GearDismantleName); }
    static Ref<ItemSourceData> GearFusion() { return Get(GearFusionName); }
    static Ref<ItemSourceData> NpcLuckyWheel() { return Get(NpcLuckyWheelName); }
    static Ref<ItemSourceData> NpcLuckyWheelAd() { return Get(NpcLuckyWheelAdName); }
    static Ref<ItemSourceData> StorePurchase() { return Get(StorePurchaseName); }
    static Ref<ItemSourceData> OutfitUpgrade() { return Get(OutfitUpgradeName); }
    static Ref<ItemSourceData> OutfitRankUp() { return Get(OutfitRankUpName); }
    static Ref<ItemSourceData> TalentUpgrade() { return Get(TalentUpgradeName); }
    static Ref<ItemSourceData> TalentSetComplete() { return Get(TalentSetCompleteName); }
    static Ref<ItemSourceData> MailReward() { return Get(MailRewardName); }
    static Ref<ItemSourceData> ChapterComplete() { return Get(ChapterCompleteName); }
    static Ref<ItemSourceData> OneClickExchange() { return Get(OneClickExchangeName); }
    static Ref<ItemSourceData> CampaignMilestone() { return Get(CampaignMilestoneName); }
    static Ref<ItemSourceData> AccountToken() { return Get(AccountTokenName); }
    static Ref<ItemSourceData> Tutorial() { return Get(TutorialName); }
    static Ref<ItemSourceData> DailyDashReward() { return Get(DailyDashRewardName); }
    static Ref<ItemSourceData> WorkshopCollect() { return Get(WorkshopCollectName); }
    static Ref<ItemSourceData> StorePurchaseAd() { return Get(StorePurchaseAdName); }
    static Ref<ItemSourceData> ZoneEventMilestone() { return Get(ZoneEventMilestoneName); }
    static Ref<ItemSourceData> ZonePoints() { return Get(ZonePointsName); }
    static Ref<ItemSourceData> GeneratorEvent() { return Get(GeneratorEventName); }
    static Ref<ItemSourceData> EventExchange() { return Get(EventExchangeName); }
    static Ref<ItemSourceData> EventCurrencyDisposal() { return Get(EventCurrencyDisposalName); }
    static Ref<ItemSourceData> OutfitUnlock() { return Get(OutfitUnlockName); }
    static Ref<ItemSourceData> OutfitExchange() { return Get(OutfitExchangeName); }
    static Ref<ItemSourceData> CostEventStart() { return Get(CostEventStartName); }
    static Ref<ItemSourceData> NpcMasterAd() { return Get(NpcMasterAdName); }
    static Ref<ItemSourceData> ConsumableActivate() { return Get(ConsumableActivateName); }
    static Ref<ItemSourceData> BonusLootAbility() { return Get(BonusLootAbilityName); }
    static Ref<ItemSourceData> DungeonMilestone() { return Get(DungeonMilestoneName); }
    static Ref<ItemSourceData> TaskReset() { return Get(TaskResetName); }
    static Ref<ItemSourceData> PiggyBank() { return Get(PiggyBankName); }
    static Ref<ItemSourceData> OfferWallReward() { return Get(OfferWallRewardName); }
    static Ref<ItemSourceData> OfferWallGameplayCategory() { return Get(OfferWallGameplayCategoryName); }

    // The row's ID serves as the context, so the row found by GearFusion() reports "GearFusion".
    std::string Context() const override { return m_ID; }
    // Comes from the data and stays empty when the row sets none.
    std::string Category() const override { return m_Category; }
    // The same fixed text whatever the row's ID or category.
    std::string DispenserID() const override { return "na"; }
    // The method is const but must return a Ref to a mutable row, so constness is cast away. The
    // result is this very row and not a copy: a change made through it is seen by everyone who
    // holds the row.
    Ref<ItemSourceData> GetData() const override { return const_cast<ItemSourceData*>(this); }

private:
    // Defined in the source file because ItemSourceDB is declared only after this class. Being
    // private, it keeps outside callers to the named accessors or to ItemSourceDB itself.
    static Ref<ItemSourceData> Get(std::string_view id);

    std::string m_Category;
};

// The table of item sources. Rows are found by ID through the lookups of DataBaseBin, and the
// table adds a check on its own contents.
class ItemSourceDB : public DataBaseBin<ItemSourceDB, ItemSourceData>, public virtual IDataValidate {
public:
    /// For the generators of rows: the named source, or in `error` the reason why it is missing.
    static bool TryGetForGeneration(std::string_view name, Ref<ItemSourceData>& source, std::string& error);
    // Checks the table as a whole: a listed ID without a row is reported here, without waiting for
    // a call of its accessor.
    std::string OnDataValidate() override { return ValidateIDsExist(ItemSourceData::VALIDATE_IDS_EXIST); }
};
