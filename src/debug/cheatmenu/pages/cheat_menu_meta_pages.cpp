/*
 * Builds the cheat pages for gear, equipment, outfits, talents and the workshop. The two gear
 * pages share one slot list and draw the pieces of the picked slot in a scroll area: the first
 * adds new pieces, the second equips those already held. The talent page works on key counts and
 * turns a wanted level into a transaction of differences. Enabled state and tint belong to the GUI
 * as a whole, so the methods that change them put them back before unrelated controls are drawn.
 */
#include "debug/cheatmenu/pages/cheat_menu_meta_pages.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_instance.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/talent_manager.h"
#include "meta/workshop/workshop_manager.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(CheatMenuGearPage) {}
QUOR_REGISTER(CheatMenuGearEquipPage) {}
QUOR_REGISTER(CheatMenuOutfitsPage) {}
QUOR_REGISTER(CheatMenuTalents) {}
QUOR_REGISTER(CheatMenuWorkshopPage) {}

using Core::GUIUtil::UsableHorizontal;
using Core::GUIUtil::UsableScrollRect;
using Core::GUIUtil::UsableVertical;
using engine::Gui;

namespace {

constexpr int SlotsPerRow = 3;
constexpr float GearSpace = 10;
constexpr float TalentSpace = 10;
constexpr float WorkshopSpace = 5;
constexpr float SmallFont = 8;
const Color Selected{1.0f, 0.92f, 0.016f};

bool InMainMenu() {
    return GameStateManager::GetGameState() == GameState::MainMenu;
}

// Zero stands for a missing inventory as well as for a key that is not held.
int32_t Held(std::string_view id) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    int32_t count = 0;
    return inventory && inventory->TryGetKeyQuantity(id, count) ? count : 0;
}

// Keeps the order of the slots, so that the index the grid returns can be used on the slot list
// itself.
std::vector<std::string> SlotNames(const std::vector<GearSlot>& slots) {
    std::vector<std::string> names;
    for (const GearSlot slot : slots) names.push_back(engine::ToString(slot));
    return names;
}

engine::GuiStyle SmallLabel(bool bold, engine::TextAnchor anchor) {
    // Works on a copy, so the label style in the shared skin keeps its size, alignment and colour.
    engine::GuiStyle style = Gui::Skin().Label;
    style.FontSize = SmallFont;
    style.Alignment = anchor;
    // The GUI's one typeface has no bold face; a bold label shows brighter.
    if (bold) style.TextColor = Color::Yellow;
    return style;
}

} // namespace

// ---- Gear --------------------------------------------------------------------------------------------------------

std::vector<GearSlot> CheatMenuGearPage::SlotValues() {
    // The order here is the button order on both gear pages. At three to a row it puts Weapon,
    // Backpack and Ring above Relic, Bracelet and Amulet.
    return {GearSlot::Weapon, GearSlot::Backpack, GearSlot::Ring,
            GearSlot::Relic,  GearSlot::Bracelet, GearSlot::Amulet};
}

void CheatMenuGearPage::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    m_Slot = GearSlot::Weapon;
    m_SlotValues = SlotValues();
    m_GearLevel = 1;
}

void CheatMenuGearPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    for (size_t first = 0; first < m_SlotValues.size(); first += SlotsPerRow) {
        const auto row = UsableHorizontal::Use();
        // Six slots give rows that start at 0 and 3. The upper limit keeps a shorter last row
        // inside the list.
        for (size_t i = first; i < std::min(first + SlotsPerRow, m_SlotValues.size()); ++i) {
            const GearSlot slot = m_SlotValues[i];
            // The current slot is shown by being tinted and disabled, so a press always means a
            // change of slot.
            Gui::SetEnabled(slot != m_Slot);
            Gui::SetTint(slot == m_Slot ? Selected : Color::White);
            if (Gui::Button(engine::ToString(slot))) {
                // The chosen piece belongs to the slot being left, and the scroll offset to its
                // list, so both start afresh.
                m_GearData = nullptr;
                m_Slot = slot;
                m_ScrollPosition = {};
            }
        }
    }
    // The look of the last slot button would otherwise carry over to the controls below.
    Gui::SetTint(Color::White);
    Gui::SetEnabled(true);
    {
        const auto scroll = UsableScrollRect::Use(m_ScrollPosition);
        DrawCurrentSlot();
    }
    Gui::SetEnabled(true);
}

void CheatMenuGearPage::DrawCurrentSlot() {
    const std::vector<Ref<GearData>>* rows = GearDB::GetGearBySlot(m_Slot);
    if (!rows) return;
    for (const Ref<GearData>& row : *rows) {
        if (row->ID() == Loadout::DEFAULT_WPN_ID) continue;
        Gui::SetEnabled(row != m_GearData);
        if (Gui::Button(row->ID())) m_GearData = row;
        // Compared after the button, so a press opens the level field in the same pass. Only the
        // chosen row gets past this line.
        if (row != m_GearData) continue;
        Gui::SetEnabled(true);
        const Ref<GearRarityData> rarity = row->Rarity();
        // The level is kept when another piece is picked, and is cut to that piece's range here:
        // 40 with a limit of 30 becomes 30. Without a rarity the only level is 1. std::clamp needs
        // an upper bound no lower than 1, so MaxGearLevel has to keep to that.
        m_GearLevel = std::clamp(IntField("Gear Level", m_GearLevel), 1, rarity ? rarity->MaxGearLevel() : 1);
        if (Gui::Button("Add Gear")) QuorAccount::Gear()->DebugAddGear(*row, m_GearLevel);
        Gui::Space(GearSpace);
    }
}

// ---- Gear Equip --------------------------------------------------------------------------------------------------

void CheatMenuGearEquipPage::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    m_Slot = GearSlot::Weapon;
    m_SlotValues = CheatMenuGearPage::SlotValues();
}

void CheatMenuGearEquipPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    DrawLoadout();
    {
        const auto box = UsableVertical::Use(&Gui::Skin().Box);
        const auto at = std::ranges::find(m_SlotValues, m_Slot);
        // A slot that is not in the list falls back to the first entry, so the grid gets a valid
        // index.
        const int selected = at == m_SlotValues.end() ? 0 : static_cast<int>(at - m_SlotValues.begin());
        const int picked = Core::GUIUtil::SelectionGrid(selected, SlotNames(m_SlotValues), SlotsPerRow);
        if (picked != selected) {
            m_Slot = m_SlotValues[static_cast<size_t>(picked)];
            m_ScrollPosition = {};
        }
        Gui::SetTint(Color::White);
        const auto scroll = UsableScrollRect::Use(m_ScrollPosition);
        DrawCurrentSlot();
    }
    // CanReplay is tested first, so the button is not even drawn when there is no battle to
    // replay.
    if (AccountBattle::CanReplay() && Gui::Button("Reload Battle")) {
        AccountBattle::Replay();
        Close();
    }
}

void CheatMenuGearEquipPage::DrawLoadout() const {
    // The two states are combined into one mask. In any other state the whole section is left out,
    // the INVENTORY heading included.
    if (!GameStateManager::IsGameState(GameState::Battle | GameState::Sandbox)) return;
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    const Ref<BattleContext> context = battle ? battle->Context() : nullptr;
    const engine::GuiStyle plain = SmallLabel(false, engine::TextAnchor::MiddleLeft);
    const engine::GuiStyle bold = SmallLabel(true, engine::TextAnchor::MiddleLeft);
    const engine::GuiStyle boldRight = SmallLabel(true, engine::TextAnchor::MiddleRight);
    Gui::Label("BATTLE LOADOUT", &bold);
    if (context && context->GetLoadout()) {
        const Loadout::EquippedGear& gear = context->GetLoadout()->Gear();
        // Copied into a vector because the columns need access by index and each half is walked
        // twice.
        const std::vector<std::pair<std::string, std::string>> entries(gear.begin(), gear.end());
        // The entries are split over two pairs of columns, with slots beside their gear. The
        // second pair takes the odd entry: 5 entries give 2 and 3.
        const size_t half = entries.size() / 2;
        const auto row = UsableHorizontal::Use(&Gui::Skin().Box);
        // The vertical scope closes when the lambda returns, so each call makes one column of its
        // own inside the row.
        const auto column = [&](size_t from, size_t to, bool slots) {
            const auto scope = UsableVertical::Use();
            for (size_t i = from; i < to; ++i) {
                if (slots) {
                    Gui::Label(Concat(entries[i].first, ":"), &boldRight);
                } else {
                    Gui::Label(entries[i].second, &plain);
                }
            }
        };
        column(0, half, true);
        column(0, half, false);
        column(half, entries.size(), true);
        column(half, entries.size(), false);
    }
    Gui::Label("INVENTORY", &bold);
}

void CheatMenuGearEquipPage::DrawCurrentSlot() const {
    const engine::GuiStyle label = SmallLabel(false, engine::TextAnchor::MiddleLeft);
    const Ref<AccountGear> gear = QuorAccount::Gear();
    for (const Ref<GearInstance>& piece : gear->GetGearInstances()) {
        if (piece->Slot() != m_Slot) continue;
        // Cyan marks an equipped piece. The tint covers the whole row, its buttons included, and
        // is reset after it.
        Gui::SetTint(piece->IsEquipped() ? Color::Cyan : Color::White);
        {
            const auto row = UsableHorizontal::Use();
            Gui::Label(Format("{0} Lv{1}", piece->DataID(), piece->Level()), &label);
            // A worn piece shows its slot and can only be taken off here; a piece not worn gets
            // one equip button for each slot of its kind.
            if (const Ref<GearSlotData> worn = piece->EquippedSlot()) {
                Gui::Label(worn->ID(), &Gui::Skin().Box);
                // Through the gear substate, which stores the change and tells the hub of it.
                if (Gui::Button("X")) gear->UnequipGear(piece.Get());
            } else {
                for (const Ref<GearSlotData>& slot : GearSlotDB::BySlot(piece->Slot())) {
                    if (Gui::Button(slot->ID())) gear->TryEquipGear(slot.Get(), piece);
                }
            }
        }
        Gui::SetTint(Color::White);
    }
}

// ---- Outfits -----------------------------------------------------------------------------------------------------

bool CheatMenuOutfitsPage::IsAvailable() const {
    return InMainMenu();
}

void CheatMenuOutfitsPage::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    m_OutfitsLevels.clear();
    m_OutfitsRanks.clear();
}

// Takes a snapshot. DrawGUI shows these maps without asking the account, so later changes appear
// only after another call. Each outfit gets an entry in both maps, which the rank lookup in
// DrawGUI depends on.
void CheatMenuOutfitsPage::StoreOutfitInfo() {
    m_OutfitsLevels.clear();
    m_OutfitsRanks.clear();
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    for (const Ref<OutfitData>& outfit : OutfitDB::GetValues()) {
        Ref<OutfitInstance> instance;
        // An outfit that is not unlocked is stored with level and rank 0 instead of being left
        // out. The same goes for every outfit when the account's outfits are missing.
        const bool unlocked = outfits && outfits->TryGetOutfitInstance(*outfit, instance) && instance;
        m_OutfitsLevels[outfit->ID()] = unlocked ? instance->Level() : 0;
        m_OutfitsRanks[outfit->ID()] = unlocked ? instance->Rank() : 0;
    }
}

void CheatMenuOutfitsPage::DrawGUI() {
    for (const auto& [id, level] : m_OutfitsLevels)
        Gui::Label(Format("{0}  Level {1}  Rank {2}", id, level, m_OutfitsRanks.at(id)));
}

// ---- Talents -----------------------------------------------------------------------------------------------------

bool CheatMenuTalents::IsAvailable() const {
    return InMainMenu();
}

// Gives the change that each talent needs to reach the level, judged by what is held now: from 2,
// a target of 5 gives 3 and a target of 0 gives -2. A talent already at the level gets an entry of
// 0.
Inventory CheatMenuTalents::DeltaToLevel(const std::vector<std::string>& talentIDs, int32_t level) {
    Inventory delta;
    for (const std::string& id : talentIDs) delta[id] = level - Held(id);
    return delta;
}

void CheatMenuTalents::DrawGUI() {
    CheatMenuPage::DrawGUI();
    for (const Ref<TalentSetData>& set : TalentSetDB::GetValues()) {
        Ref<TalentDB::Collection> talents;
        if (!TalentDB::TryGetCollection(set->ID(), talents) || !talents) continue;
        std::vector<std::string> ids;
        for (const Ref<TalentData>& talent : *talents) ids.push_back(talent->ID());
        DrawSet(set->ID(), ids);
        Gui::Space(TalentSpace);
    }
}

void CheatMenuTalents::DrawSet(const std::string& setID, const std::vector<std::string>& talentIDs) {
    // Counts the talents held, not their levels: levels 0, 1 and 4 make 2 owned out of 3.
    const int owned = static_cast<int>(std::ranges::count_if(talentIDs, [](const auto& id) { return Held(id) >= 1; }));
    const int total = static_cast<int>(talentIDs.size());
    Gui::Label(Format("{0} ({1}/{2})", setID, owned, total));
    {
        const auto row = UsableHorizontal::Use();
        // Holding this key is what marks the set as claimed. Unclaiming takes one away, and with
        // none left the claim button returns.
        const std::string claimed = TalentSetDB::GetTalentSetCompleteDispenserUsedID(setID);
        if (Held(claimed) >= 1) {
            if (Gui::Button("Unclaim Reward")) RouteTransaction({{claimed, -1}});
        } else {
            // The claim needs each talent of the set at level 1 or more. The test of total keeps
            // out an empty set, for which 0 >= 0 would hold.
            Gui::SetEnabled(total > 0 && owned >= total);
            if (Gui::Button("Claim Reward"))
                QuorAccount::Talents()->ClaimTalentSetCompleteReward(
                    setID, Bind(this, &CheatMenuTalents::OnTalentSetCompleteRewardClaimedSuccess),
                    Bind(this, &CheatMenuTalents::OnTalentSetCompleteRewardClaimedError));
            // Without this, the claim button of an unfinished set would leave the buttons after it
            // disabled too.
            Gui::SetEnabled(true);
        }
        if (Gui::Button("All 0")) {
            // Pieces not held are left out of the transaction.
            Inventory delta;
            for (const auto& [id, count] : DeltaToLevel(talentIDs, 0)) {
                if (count != 0) delta[id] = count;
            }
            RouteTransaction(delta);
        }
        // A talent held above MaxLevel gets a negative change here and is brought down to it.
        if (Gui::Button(Format("All {0}", MaxLevel))) RouteTransaction(DeltaToLevel(talentIDs, MaxLevel));
    }
    for (const std::string& id : talentIDs) {
        // Read once for the row, so the buttons and the label agree on one value; a press shows on
        // the next pass at the earliest.
        const int32_t level = Held(id);
        {
            const auto row = UsableHorizontal::Use();
            Gui::Label(id);
            // Minus is off at 0 and plus is off at MaxLevel, so single steps keep the level
            // between the two.
            Gui::SetEnabled(level > 0);
            if (Gui::Button("-")) RouteTransaction({{id, -1}});
            Gui::SetEnabled(level < MaxLevel);
            if (Gui::Button("+")) RouteTransaction({{id, 1}});
            Gui::SetEnabled(true);
        }
        Gui::Label(Format("\tLevel: {0}/{1}", level, MaxLevel));
        Ref<TalentData> talent;
        Ref<ChapterData> chapter;
        // The order matters: talent can be used only after TryGet has succeeded. If either lookup
        // fails, the label reads N/A.
        const bool found = TalentDB::TryGet(id, talent) && talent->TryGetFoundInChapterData(chapter) && chapter;
        Gui::Label(Concat("\tFound in: ", found ? chapter->ID() : std::string("N/A")));
    }
}

// There is no state to update, because DrawSet reads the claim key from the inventory on each
// pass.
void CheatMenuTalents::OnTalentSetCompleteRewardClaimedSuccess(const Inventory&) {
    engine::Log::Info("Talent set complete reward claim success");
}

void CheatMenuTalents::OnTalentSetCompleteRewardClaimedError() {
    engine::Log::Info("Talent set complete reward claim error ");
}

// ---- Workshop ----------------------------------------------------------------------------------------------------

bool CheatMenuWorkshopPage::IsAvailable() const {
    return InMainMenu();
}

void CheatMenuWorkshopPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const auto column = UsableVertical::Use();
    m_CycleIndex = IntField("Cycle index", m_CycleIndex);
    // The index goes out as typed; the page puts no limit on it.
    if (Gui::Button("Set cycle index")) WorkshopManager::Instance()->SetCycleCheat(m_CycleIndex);
    Gui::Space(WorkshopSpace);
    Gui::Label("Change workshop gear");
    {
        const auto row = UsableHorizontal::Use();
        // Raised to at least 1 before the group buttons can use it, so 0 or -5 becomes 1.
        m_RewardAmount = std::max(1, IntField("Reward amount:", m_RewardAmount));
    }
    // The group's name serves both as the button text and as the reward ID that is passed on.
    for (const auto& [group, rows] : GearDB::GearGroups()) {
        if (Gui::Button(group)) WorkshopManager::Instance()->SetRewardIDCheat(group, m_RewardAmount);
    }
}
