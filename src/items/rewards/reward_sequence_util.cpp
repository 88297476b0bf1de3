/*
 * Decides how granted items are shown and opens the matching menu. A record is first tried as a
 * currency sequence; if that fails, the record itself is played. Both ways end in
 * `PlaySequenceMenu`, which opens the menu, then sends the message, then clears the start
 * position. That position is held by the currency menu, so it has to be requested before the menu
 * is opened.
 */
#include "items/rewards/reward_sequence_util.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "hub/top_overlay_menu.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/reward_sequence_menu.h"
#include "ui/menus/menu_manager.h"

namespace {

// One item that fails a test sends the whole set to the full-screen reveal, so currencies granted
// together with a piece of gear don't fly. An inventory without entries passes.
bool FliesToTheHUD(const TopOverlayMenu& top, const Inventory& rewards) {
    for (const auto& [id, count] : rewards) {
        Ref<ItemData> item;
        Ref<engine::Transform> target;
        if (!KeyCatalog::TryGetFromCatalog(id, item) || !top.ExistsOnHUD(*item, target) ||
            !CurrencySequenceMenuData::IsCurrencySequenceItem(*item)) {
            return false;
        }
    }
    return true;
}

} // namespace

void RewardSequenceUtil::SelectAndPlaySequenceMenu(const Ref<SequenceMenuData>& data,
                                                   const Ref<engine::Transform>& startPosition) {
    Ref<CurrencySequenceMenuData> currency;
    // Only these base fields carry over to the currency record; a chest or context on the original
    // doesn't. The callback is passed as a copy, so the original still has it for the fallback
    // below.
    if (TryConstructCurrencySequence(data->RewardType, &data->Inventory, data->OnComplete, currency,
                                     data->FlyToTarget)) {
        if (startPosition) RequestStartPosition(startPosition);
        return PlaySequenceMenu(currency);
    }
    PlaySequenceMenu(data);
}

bool RewardSequenceUtil::TryConstructCurrencySequence(::RewardType rewardType, const ::Inventory* rewards,
                                                      Delegate<void()> onComplete, Ref<CurrencySequenceMenuData>& data,
                                                      Ref<engine::Transform> flyToTarget) {
    if (!rewards) throw engine::ArgumentNullException("inventory");
    // From here on, a false return leaves `data` null.
    data = nullptr;
    Ref<TopOverlayMenu> top;
    if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetMenu(top)) return false;
    // A given target skips the item check altogether.
    if (!flyToTarget && !FliesToTheHUD(*top, *rewards)) return false;
    // Sequence records take their entries as a contiguous span, hence the copy into a vector.
    const std::vector<::Inventory::Entry> pairs(rewards->begin(), rewards->end());
    data = New<CurrencySequenceMenuData>(rewardType, pairs, std::move(onComplete), std::move(flyToTarget));
    return true;
}

void RewardSequenceUtil::PlaySequenceMenu(const Ref<SequenceMenuData>& data) {
    if (Cast<CurrencySequenceMenuData>(data)) {
        MenuManager::Instance()->OpenMenu<CurrencySequenceMenu>(data);
    } else if (Cast<RewardSequenceMenuData>(data)) {
        MenuManager::Instance()->OpenMenu<RewardSequenceMenu>(data);
    } else {
        // A null record ends up here as well. The throw comes before the message is sent.
        throw engine::ArgumentException(Format("{0} is not supported", data ? data->GetType().Name() : "null"));
    }
    RewardSequenceMessage::Route(RewardSequenceMessage::Type::RewardSequenceOpened, data);
    // A start position serves one sequence; left in place, it would carry over to the next
    // currency flight.
    ClearStartPosition();
}

void RewardSequenceUtil::RequestStartPosition(const Ref<engine::Transform>& transform) {
    Ref<CurrencySequenceMenu> menu;
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(menu)) menu->SetStartPosition(transform);
}

void RewardSequenceUtil::ClearStartPosition() {
    RequestStartPosition(nullptr);
}
