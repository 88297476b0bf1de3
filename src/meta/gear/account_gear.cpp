/*
 * Keeps a record of each gear piece in step with the inventory, which holds only counts, and
 * equips, upgrades, dismantles and fuses those pieces. The last three go through the server: the
 * piece and its callbacks are held until the reply, one request of a kind at a time. A successful
 * reply first sends the item changes to the account, then changes the pieces and markers and tells
 * listeners. Inventory updates that come from such requests are skipped when gear is collected.
 * After loading, and when a table row is missing, Reconcile fits the pieces to the counts again.
 */
#include "meta/gear/account_gear.h"

#include <algorithm>

#include "account/account_init_inventory.h"
#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "items/display/widget_item_stat.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_message.h"
#include "meta/gear/gear_upgrade_data.h"

using QuorRPC::Command::GearDismantleRequest;
using QuorRPC::Command::GearFusionRequest;
using QuorRPC::Command::GearUpgradeRequest;

QUOR_REGISTER(GearServerResponse) {}
QUOR_REGISTER(AccountGear) {}

namespace {

// Tells the item changes of the three gear requests from other gains. A transaction without an
// analytics context counts as not from gear.
bool IsGearSource(const InventoryTransaction& transaction) {
    const Ref<IResourceAnalyticsContext> context = transaction.GetAnalyticsContext();
    const std::string source = context ? context->Context() : std::string();
    return source == ItemSourceData::GearUpgradeName || source == ItemSourceData::GearDismantleName ||
           source == ItemSourceData::GearFusionName;
}

std::vector<std::pair<std::string, std::string>> InitialEquipment() {
    std::vector<std::pair<std::string, std::string>> equipment;
    if (AccountInitInventoryDB::GetCollections().empty()) return equipment;
    for (const auto& row : AccountInitInventoryDB::GetLatestVersion()->List()) {
        if (!row->EquippedSlotID().empty()) equipment.emplace_back(row->KeyID(), row->EquippedSlotID());
    }
    return equipment;
}

const Inventory& HeldCounts() {
    return QuorAccount::Inventory()->Counts();
}

/// Refuses a second request of one kind while the first is out.
template <class... TArgs>
bool RefusedWhilePending(const Ref<GearInstance>& pending, const char* kind, const Delegate<void(TArgs...)>& onError,
                         TArgs... arguments) {
    // The first request stays untouched. The second caller's error delegate is called at once, so
    // it isn't left waiting for a reply; the extra arguments exist because a dismantle error also
    // takes a type and a code.
    if (!pending) return false;
    engine::Log::Warning(Concat("[AccountGear] A gear ", kind, " is already pending for ", pending->BreadcrumbID(),
                                "; the new one is refused"));
    if (onError) onError(arguments...);
    return true;
}

} // namespace

void AccountGear::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_KitInstances.clear();
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated,
                                        Bind(this, &AccountGear::OnInventoryUpdated));
}

void AccountGear::OnDestroy() {
    m_Subscriptions.Clear();
}

void AccountGear::OnInitializeFromDisk(bool firstInit) {
    Reconcile();
}

void AccountGear::OnPostInitializeFromServer(const LoginResponse& login) {
    Reconcile();
}

void AccountGear::Reconcile() {
    // Marks the state dirty only when the call reports a change. The kit copies are built anew
    // each time from the inventory's counts.
    if (m_State->CreateGearInstances(HeldCounts(), InitialEquipment())) Dirty("reconciled with the inventory");
    CreateKitInstances();
}

// Makes one instance per copy held, so three kits of a kind give three separate entries, each of
// which can be chosen as a fusion ingredient.
void AccountGear::CreateKitInstances() {
    m_KitInstances.clear();
    for (const auto& [kit, count] : QuorAccount::Inventory()->GetGearKits()) {
        for (int32_t copy = 0; copy < count; ++copy) m_KitInstances.push_back(New<GearKitInstance>(kit));
    }
}

// Reading.

std::vector<Ref<GearInstance>> AccountGear::GetGearInstances() const {
    std::vector<Ref<GearInstance>> instances;
    for (const auto& [id, instance] : m_State->GetInstances()) instances.push_back(instance);
    return instances;
}

std::vector<Ref<GearInstance>> AccountGear::GetAllEquipedGear() const {
    std::vector<Ref<GearInstance>> worn;
    for (const auto& [id, instance] : m_State->GetInstances()) {
        if (instance->IsEquipped()) worn.push_back(instance);
    }
    return worn;
}

// Writes gear in either case: a null or empty slot leaves it null, whatever it held before.
bool AccountGear::TryGetEquippedGear(const GearSlotData* slot, Ref<GearInstance>& gear) const {
    gear = slot ? GetEquippedGear(slot) : nullptr;
    return static_cast<bool>(gear);
}

Ref<GearInstance> AccountGear::GetEquippedGear(const GearSlotData* slot) const {
    if (!slot) return nullptr;
    // Searches the pieces because the slot is recorded on the piece. TryEquipGear empties a slot
    // before filling it, so at most one piece is expected to match.
    for (const auto& [id, instance] : m_State->GetInstances()) {
        if (instance->IsEquipped() && instance->EquippedSlotID() == slot->ID()) return instance;
    }
    return nullptr;
}

std::vector<Ref<GearKitInstance>> AccountGear::GetGearKitInstancesOfRarity(const GearRarityData& rarity) const {
    std::vector<Ref<GearKitInstance>> kits;
    for (const Ref<GearKitInstance>& kit : m_KitInstances) {
        if (kit->Rarity().Get() == &rarity) kits.push_back(kit);
    }
    return kits;
}

// Equipping.

bool AccountGear::TryEquipGear(const GearSlotData* slot, const Ref<GearInstance>& gear) {
    if (!slot || !gear || gear->Slot() != slot->Slot()) return false;
    if (!gear->IsPersistent()) {
        engine::Log::Info(Format("Tried equipping gear that doesn't exist: {0}", gear->ToString()));
        return false;
    }
    // The old piece leaves first and sends its own Unequip, so listeners hear Unequip before
    // Equip. Equipping a piece where it already sits is refused with false and sends nothing.
    if (const Ref<GearInstance> worn = GetEquippedGear(slot)) {
        if (worn == gear) return false;
        UnequipGear(worn.Get());
    }
    gear->EquipToSlot(slot);
    SetSeen(gear.Get());
    UpdateAvailableBreadcrumbs();
    Dirty("equipped gear");
    GearMessage::Route(GearMessage::Type::Equip, gear);
    return true;
}

void AccountGear::UnequipGear(const GearInstance* gear) {
    if (gear && gear->IsEquipped()) UnequipSlot(*gear->EquippedSlot());
}

void AccountGear::UnequipSlot(const GearSlotData& slot) {
    // Looks the piece up among the recorded ones, so this must run before that piece is removed
    // from the state. An empty slot sends nothing.
    if (const Ref<GearInstance> worn = GetEquippedGear(&slot)) {
        worn->Unequip();
        Dirty("unequipped gear");
        GearMessage::Route(GearMessage::Type::Unequip, worn);
    }
}

void AccountGear::DebugAddGear(const GearData& gear, int level) {
    Inventory delta{{gear.ID(), 1}};
    Ref<GearUpgradeData> upgrade;
    // From level 2 on, the upgrade item joins the gear in one transaction, because
    // OnInventoryUpdated pairs the two only within one. A level of 5 gives one gear and one
    // level-5 upgrade; a level missing from the table gives the bare gear.
    if (level > 1 && GearUpgradeDB::TryGetUpgradeData(gear, level, upgrade)) delta[upgrade->ID()] = 1;
    CheatMessage::Route(
        CheatMessage::Type::Transaction,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
}

// Markers.

Ref<Breadcrumb> AccountGear::GetBreadcrumb(const GearInstance* instance) const {
    // Creates the marker if there is none, so asking for the marker of a piece that is going away
    // could bring it back. Pieces that aren't persistent have none.
    if (!instance || !instance->IsPersistent() || !Director::Get<AccountBreadcrumbs>()) return nullptr;
    std::vector<std::string> tags{BreadcrumbUtility::GearMenuTag, BreadcrumbUtility::GearFusionMenuTag,
                                  BreadcrumbUtility::GetFusionMenuSlotTag(engine::EnumName(instance->Slot()))};
    // A piece can go into any slot of its kind, so it marks all of them.
    for (const Ref<GearSlotData>& slot : GearSlotDB::BySlot(instance->Slot()))
        tags.push_back(BreadcrumbUtility::GetGearSlotTag(slot->ID()));
    const Ref<Breadcrumb> marker = Breadcrumb::GetOrCreate(instance->BreadcrumbID(), tags);
    for (const std::string& tag : tags) marker->AddTag(tag);
    return marker;
}

void AccountGear::SetSeen(const GearInstance* instance) {
    // Unlike GetBreadcrumb, which answers null with null, this treats a missing piece as the
    // caller's error.
    if (!instance) throw engine::ArgumentNullException("instance");
    if (const Ref<Breadcrumb> marker = GetBreadcrumb(instance)) marker->SetIsNew(false);
}

void AccountGear::RemoveBreadcrumb(const GearInstance& piece) const {
    if (const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>())
        markers->Remove(piece.BreadcrumbID());
}

void AccountGear::MarkCollected(const GearInstance& piece) const {
    const Ref<Breadcrumb> marker = GetBreadcrumb(&piece);
    if (!marker) return;
    marker->SetIsNew(true);
    marker->SetIsAvailable(IsUpgradeAvailableBreadcrumbActive(piece));
    marker->SetState(AvailableFusionState, IsFusionAvailable(piece));
}

// Only markers whose ID is a gear row's, an underscore and a number read as gear markers: outfit and perk markers share
// the gear menu's tag, and their IDs are data IDs that may end in digits too.
void AccountGear::UpdateAvailableBreadcrumbs() {
    const Ref<AccountBreadcrumbs> markers = Director::Get<AccountBreadcrumbs>();
    if (!markers) return;
    for (const auto& [id, piece] : m_State->GetInstances()) {
        const Ref<Breadcrumb> marker = GetBreadcrumb(piece.Get());
        if (!marker) continue;
        marker->SetIsAvailable(IsUpgradeAvailableBreadcrumbActive(*piece));
        marker->SetState(AvailableFusionState, IsFusionAvailable(*piece));
    }
    // Orphans are gathered first and removed afterwards, so the markers aren't changed while they
    // are being walked.
    std::vector<std::string> orphans;
    for (const Ref<Breadcrumb>& marker : markers->GetAll()) {
        int32_t instanceID = 0;
        if (!marker->HasTag(BreadcrumbUtility::GearMenuTag) ||
            !GearInstance::TryGetInstanceIDFromBreadcrumbID(marker->ID(), instanceID))
            continue;
        Ref<GearInstance> piece;
        // The number alone isn't enough: the whole ID must match, or a marker of another gear row
        // with the same number would be kept.
        if (m_State->TryGetInstance(instanceID, piece) && piece->BreadcrumbID() == marker->ID()) continue;
        engine::Log::Info(Concat("[AccountGear] Found an orphan Gear Breadcrumb and removing it: ", marker->ID()));
        orphans.push_back(marker->ID());
    }
    for (const std::string& id : orphans) markers->Remove(id);
}

bool AccountGear::IsUpgradeAvailableBreadcrumbActive(const GearInstance& instance) const {
    // The order matters: CanAffordGearUpgrade logs an error when there is no cost row for the next
    // level, so a piece at its highest level has to be ruled out before.
    return instance.IsPersistent() && !instance.IsMaxLevel() && CanAffordGearUpgrade(instance);
}

bool AccountGear::IsEquippedGearUpgradeBreadcrumbAvailable() const {
    const auto worn = GetAllEquipedGear();
    return std::ranges::any_of(
        worn, [this](const Ref<GearInstance>& piece) { return IsUpgradeAvailableBreadcrumbActive(*piece); });
}

// Upgrades.

bool AccountGear::CanAffordGearUpgrade(const GearInstance& instance,
                                       const std::vector<std::string>& ignoreItemIDs) const {
    const Ref<GearData> gear = instance.GearData();
    Ref<GearUpgradeCostData> cost;
    Ref<GearUpgradeSetData> set;
    // Costs are listed under the level to be reached: a piece at level 3 needs the row for level
    // 4.
    if (!GearUpgradeCostDB::TryGetForLevel(*gear, instance.Level() + 1, cost, set)) {
        engine::Log::Error(
            Format("Can't find GearUpgradeCostData for GearData {0} & level {1}", gear->ID(), instance.Level()));
        return false;
    }
    Inventory items;
    cost->GetItems(items, *set);
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    for (const auto& [id, quantity] : items) {
        if (ContainsItem(ignoreItemIDs, id)) continue;
        if (!inventory->HasKeyQuantity(id, quantity)) return false;
    }
    return true;
}

void AccountGear::UpgradeGear(const Ref<GearInstance>& instance,
                              const Ref<IResourceAnalyticsSpecialContext>& specialContext,
                              UpgradeSuccessDelegate onSuccess, UpgradeErrorDelegate onError) {
    // A refusal for a pending upgrade is the only one here that calls onError; the others are just
    // logged or reported.
    if (!instance->IsPersistent())
        return Core::DebugUtil::DevException(
            Format("Tried upgrading an instance that doesn't exist: {0}", instance->ToString()));
    if (instance->IsMaxLevel())
        return engine::Log::Warning(Concat("Tried upgrading max level gear: ", instance->BreadcrumbID(), " "));
    if (RefusedWhilePending(m_UpgradeInstance, "upgrade", onError)) return;
    if (!CanAffordGearUpgrade(*instance)) {
        return Core::DebugUtil::DevException(
            Concat("Can't afford costs of Gear Upgrade Cost for GearData: ", instance->DataID()));
    }
    // Stored before sending, since the reply handlers read them. The piece stays set until a
    // reply, which is what makes RefusedWhilePending turn a second request away.
    m_UpgradeInstance = instance;
    m_SpecialContext = specialContext;
    m_UpgradeGearSuccessCallback = std::move(onSuccess);
    m_UpgradeGearErrorCallback = std::move(onError);
    New<GearUpgradeRequest>(*instance)->RequestResponseWithOverlay<GearUpgradeRequest, GearServerResponse>(
        Bind(this, &AccountGear::OnUpgradeGearSuccess), Bind(this, &AccountGear::OnUpgradeGearError));
}

// The deltas are signed, so one reply can both take and give items. The success handlers call this
// before they refresh the markers, which are worked out from the inventory's counts.
void AccountGear::ApplyReply(const GearServerResponse& response, const Ref<ItemSourceData>& source,
                             const Ref<IResourceAnalyticsSpecialContext>& specialContext) const {
    auto transaction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, source, response.rewards.items);
    transaction->ResourceAnalyticsContext = specialContext;
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
}

bool AccountGear::OnUpgradeGearSuccess(const Ref<GearUpgradeRequest>&, const Ref<GearServerResponse>& response) {
    // Everything pending is moved out first, so a callback or listener can start the next upgrade
    // without being refused.
    const Ref<GearInstance> piece = std::exchange(m_UpgradeInstance, nullptr);
    const UpgradeSuccessDelegate onSuccess = std::exchange(m_UpgradeGearSuccessCallback, nullptr);
    m_UpgradeGearErrorCallback = nullptr;
    ApplyReply(*response, ItemSourceData::GearUpgrade(), std::exchange(m_SpecialContext, nullptr));

    // Read before the level rises, as the success callback is given the upgrade that the piece
    // had.
    const Ref<GearUpgradeData> previous = piece->UpgradeData();
    if (!piece->IncrementLevel()) {
        engine::Log::Error(Concat("[AccountGear] The upgrade of ", piece->BreadcrumbID(),
                                  " has no next level in the tables; the pieces follow the inventory instead"));
        Reconcile();
    }
    if (const Ref<GearSlotData> slot = piece->EquippedSlot()) {
        // TryEquipGear refuses a piece that already sits in the slot, so it is taken off first to
        // have Equip sent again for the new level. Doing it on the piece itself bypasses
        // UnequipSlot and its message.
        piece->Unequip();
        TryEquipGear(slot.Get(), piece);
    }
    SetSeen(piece.Get());
    if (onSuccess) onSuccess(previous);
    GearMessage::Route(GearMessage::Type::Upgrade, piece);
    UpdateAvailableBreadcrumbs();
    Dirty("upgraded gear");
    return true;
}

void AccountGear::OnUpgradeGearError(RPC::ErrorType, int) {
    const UpgradeErrorDelegate onError = std::exchange(m_UpgradeGearErrorCallback, nullptr);
    m_UpgradeInstance = nullptr;
    m_UpgradeGearSuccessCallback = nullptr;
    m_SpecialContext = nullptr;
    if (onError) onError();
}

// Dismantling.

void AccountGear::DismantleGear(const Ref<GearInstance>& instance, DismantleSuccessDelegate onSuccess,
                                RPC::ErrorCallback onError) {
    if (!instance->IsPersistent())
        return Core::DebugUtil::DevException(
            Format("Tried dismantling an instance that doesn't exist: {0}", instance->ToString()));
    // The two values stand in for the error type and code that a failed request would give.
    if (RefusedWhilePending(m_DismantleInstance, "dismantle", onError, RPC::ErrorType::Client, 0)) return;
    m_DismantleInstance = instance;
    m_DismantleGearSuccessCallback = std::move(onSuccess);
    m_DismantleGearErrorCallback = std::move(onError);
    New<GearDismantleRequest>(*instance)->RequestResponseWithOverlay<GearDismantleRequest, GearServerResponse>(
        Bind(this, &AccountGear::OnDismantleGearSuccess), Bind(this, &AccountGear::OnDismantleGearError));
}

bool AccountGear::OnDismantleGearSuccess(const Ref<GearDismantleRequest>&, const Ref<GearServerResponse>& response) {
    const Ref<GearInstance> piece = std::exchange(m_DismantleInstance, nullptr);
    const DismantleSuccessDelegate onSuccess = std::exchange(m_DismantleGearSuccessCallback, nullptr);
    m_DismantleGearErrorCallback = nullptr;
    ApplyReply(*response, ItemSourceData::GearDismantle(), nullptr);
    // The order is fixed: taking the piece off searches the recorded pieces, so it comes before
    // the removal, and the marker refresh comes after it, as it would create the marker again for
    // a piece still recorded. The local reference keeps the piece alive for the message.
    UnequipGear(piece.Get());
    RemoveBreadcrumb(*piece);
    m_State->RemoveInstance(*piece);
    GearMessage::Route(GearMessage::Type::Dismantle, piece);
    UpdateAvailableBreadcrumbs();
    if (onSuccess) onSuccess(response);
    Dirty("dismantled gear");
    return true;
}

void AccountGear::OnDismantleGearError(RPC::ErrorType type, int code) {
    const RPC::ErrorCallback onError = std::exchange(m_DismantleGearErrorCallback, nullptr);
    m_DismantleInstance = nullptr;
    m_DismantleGearSuccessCallback = nullptr;
    if (onError) onError(type, code);
}

// Fusion.

bool AccountGear::CanFuse(const GearInstance& instance, const Ingredients& ingredients) const {
    const Ref<GearRarityData> rarity = instance.Rarity();
    Ref<GearFusionData> fusion;
    if (!rarity || rarity->IsLast() || !GearFusionDB::TryGetForGearData(*instance.GearData(), fusion)) return false;
    // The cost counts the base piece as well: a cost of 3 needs exactly 2 ingredients.
    if (CountOf(ingredients) + 1 != fusion->FusionCost()) return false;
    for (const Ref<IGearFusionIngredient>& ingredient : ingredients) {
        // Pieces and kits alike must have the base's rarity; a null entry fails the whole fusion.
        if (!ingredient || ingredient->Rarity() != rarity) return false;
    }
    return true;
}

void AccountGear::FuseGear(const Ref<GearInstance>& instance, Ingredients& ingredients,
                           FuseGearSuccessDelegate onSuccess, FuseGearErrorDelegate onError) {
    if (!CanFuse(*instance, ingredients)) {
        if (onError) onError();
        return;
    }
    if (!instance->IsPersistent())
        throw engine::InvalidOperationException(
            Format("Tried fusing an instance that does not exist: {0}", instance->ToString()));
    if (RefusedWhilePending(m_FuseInstance, "fusion", onError)) return;

    // The piece with the highest level becomes the base, since its level is what the result keeps.
    // Each swap puts the former base in the ingredient's place. With a base of level 3 and
    // ingredients of levels 5 and 7, the first step gives base 5 and ingredients 3 and 7, the
    // second base 7 and ingredients 3 and 5. Equal levels don't swap. The list is the caller's
    // own, so the caller sees the swaps.
    Ref<GearInstance> base = instance;
    for (Ref<IGearFusionIngredient>& ingredient : ingredients) {
        const Ref<GearInstance> piece = Cast<GearInstance>(ingredient);
        if (!piece) continue;
        if (!piece->IsPersistent()) {
            Core::DebugUtil::DevException(
                Format("Tried fusing with an ingredient that doesn't exist: {0}", piece->ToString()));
            continue;
        }
        if (piece->Level() > base->Level()) {
            ingredient = base;
            base = piece;
        }
    }
    // The request names the ingredients by ID and count rather than by instance, so two with the
    // same ID are sent as a count of 2. The base travels on its own and is left out.
    Inventory bag;
    for (const Ref<IGearFusionIngredient>& ingredient : ingredients) {
        const Ref<GearInstance> piece = Cast<GearInstance>(ingredient);
        if (piece && piece->InstanceID() == base->InstanceID()) continue;
        bag.Increase(ingredient->ID(), 1);
    }
    // The chosen base is kept, not the piece the caller passed, so the reply handler works on the
    // pieces as they stand after the swaps.
    m_FuseInstance = base;
    m_FuseIngredients = ingredients;
    m_FuseGearSuccessCallback = std::move(onSuccess);
    m_FuseGearErrorCallback = std::move(onError);
    New<GearFusionRequest>(*base, bag)
        ->RequestResponseWithOverlay<GearFusionRequest, GearServerResponse>(Bind(this, &AccountGear::OnFuseGearSuccess),
                                                                            Bind(this, &AccountGear::OnFuseGearError));
}

bool AccountGear::OnFuseGearSuccess(const Ref<GearFusionRequest>&, const Ref<GearServerResponse>& response) {
    const Ref<GearInstance> base = std::exchange(m_FuseInstance, nullptr);
    const Ingredients ingredients = std::exchange(m_FuseIngredients, {});
    const FuseGearSuccessDelegate onSuccess = std::exchange(m_FuseGearSuccessCallback, nullptr);
    m_FuseGearErrorCallback = nullptr;
    ApplyReply(*response, ItemSourceData::GearFusion(), nullptr);

    const Ref<GearData> next = base->GearData()->GetNextFusionData();
    Ref<GearUpgradeData> upgrade;
    // The new piece starts at the base's level. If that level has no upgrade row, it is made
    // without an upgrade.
    if (next) GearUpgradeDB::TryGetUpgradeData(*next, base->Level(), upgrade);
    // Without the next gear in the tables, the piece that the server made is whatever the inventory now holds.
    const Ref<GearInstance> made =
        next ? m_State->CreatePersistentInstance(next->ID(), upgrade ? upgrade->ID() : std::string()) : nullptr;
    if (!next) {
        engine::Log::Error(Concat("[AccountGear] The fusion of ", base->DataID(),
                                  " has no next gear in the tables; the pieces are rebuilt from the inventory"));
    }
    OnFuseGearSuccess_ProcessUsedGear(*base, made);
    for (const Ref<IGearFusionIngredient>& ingredient : ingredients) {
        if (const Ref<GearInstance> piece = Cast<GearInstance>(ingredient)) {
            OnFuseGearSuccess_ProcessUsedGear(*piece, made);
        } else {
            // Matches by identity, so only the chosen copy goes and others of the same kit stay.
            std::erase_if(m_KitInstances, [&](const Ref<GearKitInstance>& kit) { return kit == ingredient; });
        }
    }
    // Runs only after the used pieces and kits are gone, so the inventory is compared with what is
    // really left.
    if (!made) Reconcile();
    if (onSuccess && made) onSuccess(made, base, response->rewards.items);
    if (made) GearMessage::Route(GearMessage::Type::Fuse, made);
    UpdateAvailableBreadcrumbs();
    Dirty("fused gear");
    return true;
}

// Hands the slot of a worn piece to the new one. This has to come before the removal, because
// TryEquipGear finds the old piece among the recorded ones to take it off. With no new piece, the
// old one is just removed.
void AccountGear::OnFuseGearSuccess_ProcessUsedGear(const GearInstance& used, const Ref<GearInstance>& newGear) {
    if (const Ref<GearSlotData> slot = used.EquippedSlot(); slot && newGear) {
        if (!TryEquipGear(slot.Get(), newGear))
            engine::Log::Error(Concat("Failed to equip newly fused Gear?! ", newGear->DataID()));
    }
    m_State->RemoveInstance(used);
    RemoveBreadcrumb(used);
}

void AccountGear::OnFuseGearError(RPC::ErrorType, int) {
    const FuseGearErrorDelegate onError = std::exchange(m_FuseGearErrorCallback, nullptr);
    m_FuseInstance = nullptr;
    m_FuseIngredients.clear();
    m_FuseGearSuccessCallback = nullptr;
    if (onError) onError();
}

bool AccountGear::IsFusionAvailable(const GearData& gearData, bool allowKits) const {
    Ref<GearFusionData> fusion;
    if (!gearData.GetNextFusionData() || !GearFusionDB::TryGetForGearData(gearData, fusion)) return false;
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    // The count includes the base piece, just as the fusion cost does.
    const int32_t held = inventory->GetKeyQuantity(gearData.ID());
    if (held >= fusion->FusionCost()) return true;
    Ref<GearKitData> kit;
    if (!allowKits || !GearKitDB::TryGetByRarity(*gearData.Rarity(), kit)) return false;
    // Kits fill the gap up to their limit. At a cost of 3 with one piece, five kits and a limit of
    // 2, 1 + 2 reaches 3 and the fusion is possible; with a limit of 1 it stops at 2.
    return held + std::min(fusion->MaxKitsAllowed(), inventory->GetKeyQuantity(kit->ID())) >= fusion->FusionCost();
}

bool AccountGear::IsFusionAvailable(const GearInstance& gear) const {
    const Ref<GearData> data = gear.GearData();
    return IsFusionAvailable(*data, data->UseKits());
}

bool AccountGear::IsFusionAvailable(const GearInstance& gear, bool allowKits) const {
    return IsFusionAvailable(*gear.GearData(), allowKits);
}

bool AccountGear::IsFusionAvailable(bool allowKits) const {
    return IsFusionAvailable(GearSlot::None, allowKits);
}

bool AccountGear::IsFusionAvailable(GearSlot slot, bool allowKits) const {
    for (const auto& [id, piece] : m_State->GetInstances()) {
        // Goes by the pieces held, so kits without a piece to start from never make a fusion
        // available.
        if (!piece->IsPersistent() || (slot != GearSlot::None && piece->Slot() != slot)) continue;
        if (IsFusionAvailable(*piece->GearData(), allowKits)) return true;
    }
    return false;
}

// Walks the stat table of the new gear, so a stat that only the old gear has gets no row. The list
// is cleared first, and stays empty if the new gear has no table.
void AccountGear::GetFusionStats(const GearInstance& newGear, const GearInstance& oldGear,
                                 std::vector<Ref<WidgetItemStatData>>& modifiedStats) const {
    modifiedStats.clear();
    const Ref<ProgressionStatData> row = newGear.GearData()->Stats();
    if (!row) return;
    const Ref<AppliedStats> oldStats = oldGear.GetStats();
    const Ref<AppliedStats> newStats = newGear.GetStats();
    const int count = std::min(CountOf(row->DisplayTypes()), CountOf(row->Stats()));
    for (int index = 0; index < count; ++index) {
        const Ref<SOStat>& stat = At(row->Stats(), index).StatType;
        const StatDisplayType display = row->DisplayTypeAt(index);
        if (!stat || display == StatDisplayType::Hidden) continue;
        const float before = oldStats ? oldStats->GetFloat(*stat) : 0;
        const float after = newStats ? newStats->GetFloat(*stat) : 0;
        const std::string label = engine::ToUpper(stat->LocalizedName());
        switch (display) {
            case StatDisplayType::Int:
                modifiedStats.push_back(New<WidgetItemStatData>(label, engine::ToString(engine::RoundToInt(before)),
                                                                newStats ? engine::ToString(after) : "0"));
                break;
            case StatDisplayType::Float:
                modifiedStats.push_back(
                    New<WidgetItemStatData>(label, Format("{0:N1}", before), newStats ? Format("{0:N1}", after) : "0"));
                break;
            case StatDisplayType::Percent:
                // The percent format may put a space before the sign, which is taken out: 0.125
                // becomes 12.5%.
                modifiedStats.push_back(
                    New<WidgetItemStatData>(label, engine::Replace(Format("{0:P1}", before), " ", ""),
                                            newStats ? engine::Replace(Format("{0:P1}", after), " ", "") : "0"));
                break;
            case StatDisplayType::LocString: {
                const std::string oldText = oldStats ? LocUtil::Localize(oldStats->GetString(*stat)) : std::string();
                const std::string newText = newStats ? LocUtil::Localize(newStats->GetString(*stat)) : std::string();
                // A text stat has no label, and an unchanged text leaves the new side blank, so it
                // reads as one value rather than as a change.
                modifiedStats.push_back(
                    New<WidgetItemStatData>(std::string(), oldText, newText == oldText ? "" : newText));
                break;
            }
            default: break;
        }
    }
}

// Collecting.

void AccountGear::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    // The handlers of the gear requests make and remove pieces themselves; collecting them here as
    // well would create them twice.
    if (IsGearSource(*transaction)) return;
    OrderedMap<std::string, std::vector<std::string>> upgrades;
    for (const auto& [id, delta] : transaction->Delta) {
        Ref<GearUpgradeData> upgrade;
        if (delta <= 0 || !GearUpgradeDB::TryGet(id, upgrade)) continue;
        std::vector<std::string>& list = upgrades[upgrade->GearDataID()];
        for (int32_t copy = 0; copy < delta; ++copy) list.push_back(id);
    }
    // The highest comes first because new pieces take from the front. A gain of three copies with
    // upgrades of levels 3 and 5 makes pieces with level 5, level 3 and no upgrade.
    for (auto entry = upgrades.begin(); entry != upgrades.end(); ++entry)
        AccountGearData::SortHighestFirst(entry.value());
    for (const auto& [id, delta] : transaction->Delta) {
        if (delta <= 0 || !GearDB::Contains(id)) continue;
        std::vector<std::string>* list = FindValue(upgrades, id);
        for (int32_t copy = 0; copy < delta; ++copy) {
            std::string upgrade;
            if (list && !list->empty()) {
                upgrade = list->front();
                list->erase(list->begin());
            }
            const Ref<GearInstance> piece = m_State->CreatePersistentInstance(id, upgrade);
            MarkCollected(*piece);
            GearMessage::Route(GearMessage::Type::Collect, piece);
            Dirty("collected gear");
        }
    }
    // An upgrade still listed had no gained piece of its gear in this transaction to go to.
    if (std::ranges::any_of(upgrades, [](const auto& entry) { return !entry.second.empty(); })) {
        engine::Log::Error(Format("Transaction has orphan GearUpgrades: {0}", transaction->ToString()));
        return;
    }
    for (const auto& [id, delta] : transaction->Delta) {
        Ref<GearKitData> kit;
        if (delta <= 0 || !GearKitDB::TryGet(id, kit)) continue;
        for (int32_t copy = 0; copy < delta; ++copy) m_KitInstances.push_back(New<GearKitInstance>(kit));
        Dirty("collected kits");
    }
    // Done once at the end, because a gain of items other than gear can also make an upgrade or a
    // fusion possible.
    UpdateAvailableBreadcrumbs();
}
