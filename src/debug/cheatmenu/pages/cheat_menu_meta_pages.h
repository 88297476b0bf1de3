#pragma once

#include <string>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/base/containers.h"
#include "engine/base/math.h"
#include "meta/gear/gear_data.h"

/// Browses the gear of one slot kind and adds a chosen piece at a chosen level.
class CheatMenuGearPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuGearPage);

public:
    std::string Name() const override { return "Gear"; }
    int Priority() const override { return CheatMenuPriority::Gear; }
    void OnInitialize(Tabs tabs) override;
    void DrawGUI() override;

    /// Every slot kind but `None`, in order.
    static std::vector<GearSlot> SlotValues();

private:
    void DrawCurrentSlot();

    GearSlot m_Slot = GearSlot::Weapon;
    std::vector<GearSlot> m_SlotValues;
    int m_GearLevel = 1;
    Ref<GearData> m_GearData;
    Vector2 m_ScrollPosition;
};

/// The account's gear of one slot kind, worn or not: equips and unequips it through the gear substate, shows the
/// running battle's loadout, and starts the stored battle again with the gear worn now.
class CheatMenuGearEquipPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuGearEquipPage);

public:
    std::string Name() const override { return "Gear Equip"; }
    void OnInitialize(Tabs tabs) override;
    void DrawGUI() override;

private:
    void DrawLoadout() const;
    void DrawCurrentSlot() const;

    GearSlot m_Slot = GearSlot::Weapon;
    std::vector<GearSlot> m_SlotValues;
    Vector2 m_ScrollPosition;
};

/// The level and rank of every outfit, as they were when the page was shown.
class CheatMenuOutfitsPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuOutfitsPage);

public:
    std::string Name() const override { return "Outfits"; }
    int Priority() const override { return CheatMenuPriority::Outfits; }
    bool IsAvailable() const override;
    void OnInitialize(Tabs tabs) override;
    void OnBecameActive() override { StoreOutfitInfo(); }
    void DrawGUI() override;

private:
    void StoreOutfitInfo();

    /// By outfit row ID, in table order.
    OrderedMap<std::string, int> m_OutfitsLevels;
    OrderedMap<std::string, int> m_OutfitsRanks;
};

/// Every relic with its pieces: claims or withdraws its completion reward, and sets the pieces' levels.
class CheatMenuTalents : public CheatMenuPage {
    QUOR_TYPE(CheatMenuTalents);

public:
    static constexpr int32_t MaxLevel = 30;

    std::string Name() const override { return "Talents"; }
    int Priority() const override { return CheatMenuPriority::Talents; }
    bool IsAvailable() const override;
    void DrawGUI() override;

    /// What brings every listed piece to `level`: the difference for each, 0 included, in the pieces' order.
    static Inventory DeltaToLevel(const std::vector<std::string>& talentIDs, int32_t level);

private:
    void DrawSet(const std::string& setID, const std::vector<std::string>& talentIDs);
    void OnTalentSetCompleteRewardClaimedSuccess(const Inventory& rewards);
    void OnTalentSetCompleteRewardClaimedError();
};

/// Moves the workshop to a cycle, and sets its next reward, on the server.
class CheatMenuWorkshopPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuWorkshopPage);

public:
    std::string Name() const override { return "Workshop"; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    int32_t m_CycleIndex = 0;
    int32_t m_RewardAmount = 1;
};
