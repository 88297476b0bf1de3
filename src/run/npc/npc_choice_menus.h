#pragma once

#include "run/npc/npc_menu.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class AdButtonToggleWidget;
class Inventory;
class ItemDispenserDisplaySummary;
class ItemDispenserDisplaySummaryEntry;
class NpcEncounterDataMaster;
class NpcMenuCardWidget;

/// Shared by the menus that show their NPC's model and offer cards: the record of what was offered.
class NpcOfferMenu : public NpcModelViewerMenu {
    QUOR_TYPE(NpcOfferMenu);

protected:
    /// With a main player: the health before the choice, and one not-yet-selected record per offered reward.
    void RecordOffer(const std::vector<Ref<NpcReward>>& offered) const;
    /// The reward of a display entry's source; none, and the error logged, when the roll lacks it.
    Ref<NpcReward> RewardOf(const Ref<ItemDispenserDisplaySummaryEntry>& entry) const;
    /// Rolls the one reward that the demon and the master offer; throws when the display shows another count.
    Ref<NpcReward> RollOneReward();

    float m_ToastDuration = 3;
    bool m_Clicked = false;
    Ref<ItemDispenserDisplaySummary> m_DisplaySummary;
};

/// Two reward cards; the player takes one.
class NpcAngelMenu : public NpcOfferMenu {
    QUOR_TYPE(NpcAngelMenu);

public:
    static constexpr int RewardCount = 2;

    void OnRewardClicked(const Ref<ItemDispenserDisplaySummaryEntry>& entry);
    const Ref<NpcMenuCardWidget>& LeftWidget() const { return m_LeftWidget; }
    const Ref<NpcMenuCardWidget>& RightWidget() const { return m_RightWidget; }

protected:
    void SetupInternal() override;
    Ref<NpcReward> GetRandomNPCRewardInternal() override;

private:
    /// Rolls the two rewards; throws when the roll or its display has another size.
    void Roll();
    Ref<NpcReward> PullReward(const Ref<ItemDispenserDisplaySummaryEntry>& entry);
    void ShowHealth();

    Ref<engine::Text> m_CurrentHealthText;
    Ref<engine::Text> m_MaxHealthText;
    Ref<NpcMenuCardWidget> m_LeftWidget;
    Ref<NpcMenuCardWidget> m_RightWidget;
    float m_SpinDelay = 0.35f;
    /// The fills of the player's health and armour.
    Ref<engine::Image> m_HealthBar;
    Ref<engine::Image> m_ArmourBar;
};

/// A blessing against a sacrifice: accepting gives the sacrifice (an ability of the price) and then the blessing.
class NpcDemonMenu : public NpcOfferMenu {
    QUOR_TYPE(NpcDemonMenu);

public:
    void OnAcceptButtonClicked();
    void OnRejectButtonClicked();
    const Ref<NpcReward>& SelectedReward() const { return m_SelectedReward; }
    /// The hero's maximum health once the sacrifice is taken, as the menu shows it.
    static float PreviewHealthAfter(const std::string& sacrificeAbilityID);

protected:
    void OnInitialize() override;
    void SetupInternal() override;
    Ref<NpcReward> GetRandomNPCRewardInternal() override { return nullptr; }

private:
    Ref<NpcReward> PullReward();

    Ref<engine::Text> m_HealthBeforeText;
    Ref<engine::Text> m_HealthAfterText;
    Ref<NpcMenuCardWidget> m_BlessingWidget;
    Ref<NpcMenuCardWidget> m_SacrificeWidget;
    Ref<engine::Button> m_AcceptButton;
    Ref<engine::Button> m_RejectButton;
    Ref<NpcReward> m_SelectedReward;
};

/// One reward, paid for by watching a rewarded ad (or paying its cost where ads are off).
class NpcMasterMenu : public NpcOfferMenu {
    QUOR_TYPE(NpcMasterMenu);

public:
    void OnAdTransactionSuccess(const Inventory& serverReward);
    void OnAdWatchFailure();
    void OnRejectButtonClicked();
    const Ref<NpcReward>& SelectedReward() const { return m_SelectedReward; }

protected:
    void OnInitialize() override;
    void SetupInternal() override;
    Ref<NpcReward> GetRandomNPCRewardInternal() override { return nullptr; }

private:
    Ref<NpcMenuCardWidget> m_RewardWidget;
    Ref<AdButtonToggleWidget> m_AdButtonToggleWidget;
    Ref<engine::Button> m_RejectButton;
    Ref<NpcReward> m_SelectedReward;
    Ref<NpcEncounterDataMaster> m_NPCEncounterDataMaster;
};
