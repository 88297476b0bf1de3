/*
 * Shows an item's count and animates its changes. `OnOpen` binds the item and looks for a
 * generator that refills it. From then on, inventory messages drive the count while the readout is
 * enabled, and `Update` drives the timer when there is a generator. Every new count passes through
 * `PlayAnimation`, which remembers it so that the next opening can tell whether the number rose or
 * fell.
 */
#include "items/readouts/readout_item.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/generators/item_generation_query.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "ui/animation/rizev_context.h"

QUOR_REGISTER(ReadoutItem) {
    QUOR_FIELDS(m_Icon, m_QuantityText, m_MaxText, m_TimerText, m_TimerBG, m_SetLowerQuantity, m_SetHigherQuantity,
                m_GeneratorOnly);
}

ReadoutItem::ReadoutItem() : m_InventoryQuery(New<AccountInventoryQuery>()) {}

// A hidden readout refuses items, as does one that has not been opened. Items match by ID, so a
// different instance of the same item is accepted.
bool ReadoutItem::CanItemFlyTo(const ItemData& itemData) const {
    return GetSceneObject()->ActiveInHierarchy() && m_Data && m_Data->ID() == itemData.ID();
}

void ReadoutItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_SetHigherQuantity, m_SetLowerQuantity});
}

void ReadoutItem::OnEnable() {
    m_SetHigherQuantity->Initialize(GetSceneObject());
    m_SetLowerQuantity->Initialize(GetSceneObject());
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &ReadoutItem::OnInventoryUpdated));
}

// Mirrors the registration in `OnEnable`; the type and method must stay the same in both. Changes
// that arrive while disabled are not seen here, but `UpdateQuantity` reads the full count at the
// next opening.
void ReadoutItem::OnDisable() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &ReadoutItem::OnInventoryUpdated));
    StopAnimations();
}

void ReadoutItem::Update() {
    if (!m_GenerationQuery) return;
    // Unscaled time keeps the countdown running when the game's time scale is slowed or zero.
    m_TimeSliceTimer -= engine::Time::UnscaledDeltaTime();
    if (m_TimeSliceTimer <= 0) UpdateTimer();
}

void ReadoutItem::OnOpen(const Ref<Object>& init) {
    const auto item = Cast<ItemData>(init);
    if (!item) throw engine::ArgumentException("ReadoutItem.Initialize() Must be initialized with ItemData");
    // Must be set before the calls below, because `UpdateTimer` and `UpdateQuantity` read the
    // item's ID from it.
    m_Data = item;
    SpriteUtil::SetImageSprite(m_Icon, item->PrimaryImageRaw());
    m_TimerTextHelper = TimerTextHelper(m_TimerText);
    m_GenerationQuery = GenerationQueryFinder::FindGeneratorByItemID(item->ID());
    if (m_GenerationQuery) {
        // Comes before `UpdateTimer`, which leaves the maximum alone when the item is full and
        // hides it again when the generator is inactive.
        ShowMax(true);
        UpdateTimer();
        GetSceneObject()->SetActive(true);
    } else {
        // Closing does not end the method: the remaining parts and the count are still set on the
        // hidden readout.
        if (m_GeneratorOnly) Close();
        ShowTimer(false);
        ShowMax(false);
    }
    m_TopHudTarget = m_Icon->GetTransform();
    UpdateQuantity();
}

// The new count comes from the account, and the delta only picks the direction of the animation.
void ReadoutItem::OnInventoryUpdated(const InventoryTransaction& transaction) {
    if (!m_Data || !transaction.Delta.contains(m_Data->ID())) return;
    PlayAnimation(QuorAccount::Inventory()->GetKeyQuantity(m_Data->ID()), transaction.Delta.Quantity(m_Data->ID()));
}

void ReadoutItem::UpdateQuantity() {
    const int quantity = QuorAccount::Inventory()->GetKeyQuantity(m_Data->ID());
    StopAnimations();
    // The change is measured from the last count given to this readout: 10 before and 7 now gives
    // -3, which plays the lowering animation.
    PlayAnimation(quantity, quantity - m_Quantity);
}

// The first count is written straight into the text, so the readout does not count up from zero.
// This happens once in the object's life, and later openings animate. A delta of 0 takes the
// lowering animation, which still ends on the right number.
void ReadoutItem::PlayAnimation(int newQuantity, int delta) {
    m_Quantity = newQuantity;
    if (std::exchange(m_SkipFirstAnimation, false)) return m_QuantityText->SetText(std::to_string(newQuantity));
    // Two counts that ran side by side could end on the older number.
    StopAnimations();
    (delta > 0 ? m_SetHigherQuantity : m_SetLowerQuantity)->Play(New<RizevValueContext>(newQuantity));
}

void ReadoutItem::StopAnimations() {
    m_SetHigherQuantity->Stop();
    m_SetLowerQuantity->Stop();
}

// Runs at opening and then about once a second. With a maximum of 30, a count of 30 or 35 hides
// the timer, while 29 shows it beside "/30". If the generator gives no remaining time, the old
// timer text stays.
void ReadoutItem::UpdateTimer() {
    m_TimeSliceTimer = 1;
    if (!m_GenerationQuery->IsActive()) {
        ShowTimer(false);
        return ShowMax(false);
    }
    const bool full = m_InventoryQuery->GetCurrentQuantity(m_Data->ID()) >= m_GenerationQuery->Max();
    ShowTimer(!full);
    if (full) return;
    ShowMax(true);
    if (int64_t seconds = 0; m_GenerationQuery->TryGetRemainingTime(seconds))
        m_TimerTextHelper.Update(static_cast<int>(seconds));
}

void ReadoutItem::ShowTimer(bool shown) {
    m_TimerText->GetSceneObject()->SetActive(shown);
    m_TimerBG->SetActive(shown);
}

// Showing needs a generator, since the text comes from its maximum. Hiding does not, which is why
// `OnOpen` can call this for items that have none.
void ReadoutItem::ShowMax(bool shown) {
    m_MaxText->GetSceneObject()->SetActive(shown);
    if (shown) m_MaxText->SetText("/" + std::to_string(m_GenerationQuery->Max()));
}
