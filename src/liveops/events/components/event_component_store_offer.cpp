/*
 * Turns an event's store offer row into what the store's offer and carousel interfaces ask for.
 * The row holds IDs, and its getters look them up in the item, sale and model view tables on each
 * call; the controller forwards to the row and adds what needs running services, namely the
 * requirement ID and the discount. Validation works on two levels: a row checks its own store
 * item, and the table checks the rows against each other.
 */
#include "liveops/events/components/event_component_store_offer.h"

#include <map>
#include <vector>

#include "core/game_util.h"
#include "core/logging/str.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_view_data.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/carousel/carousel_tab_data.h"
#include "store/purchases/account_store.h"
#include "store/sales/store_sale_data.h"
#include "store/tables/store_item_data.h"

QUOR_REGISTER(EventComponentStoreOfferData) {
    QUOR_FIELDS(m_StoreItemID, m_StoreSaleID);
    // The prefab name may be blank; otherwise it must name an existing scene object asset.
    QUOR_FIELD(m_PrefabName).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_GlobalDisplayPriority, m_SecondsRemainingTieBreaker, m_ModelViewID);
}
QUOR_REGISTER(EventComponentStoreOfferDB) {}

Ref<StoreItemData> EventComponentStoreOfferData::StoreItemData() const {
    return StoreItemDB::GetOrDefault(m_StoreItemID);
}

Ref<StoreSaleData> EventComponentStoreOfferData::StoreSaleData() const {
    // The sale is optional, so an empty ID gives null without a table lookup. The model view below
    // follows the same rule.
    return m_StoreSaleID.empty() ? nullptr : StoreSaleDB::GetOrDefault(m_StoreSaleID);
}

Ref<ModelViewData> EventComponentStoreOfferData::ModelViewData() const {
    return m_ModelViewID.empty() ? nullptr : ModelViewDB::GetOrDefault(m_ModelViewID);
}

Ref<EventControllerBase> EventComponentStoreOfferData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentStoreOfferController::TryCreate(this, eventState, serverComponent);
}

std::string EventComponentStoreOfferData::OnDataValidate() {
    // The store item is the one reference an offer cannot do without, so an empty or unknown ID is
    // an error here.
    if (!StoreItemDB::Contains(m_StoreItemID))
        return Concat("StoreItemID '", m_StoreItemID, "' does not exist in StoreItemData");
    return {};
}

void EventComponentStoreOfferDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ModelViewDB>());
    dependencies.push_back(&TypeOf<StoreSaleDB>());
    dependencies.push_back(&TypeOf<StoreItemDB>());
}

// Groups the offers by store item and reports each item that has more than one. If offers A and C
// sell item X and B sells Y, the report has a single entry, for X, naming A and C.
std::string EventComponentStoreOfferDB::OnDataValidate() {
    std::map<std::string, std::vector<std::string>> offersByItem;
    std::vector<std::string> itemOrder;
    for (const Ref<EventComponentStoreOfferData>& offer : GetValues()) {
        std::vector<std::string>& offers = offersByItem[offer->StoreItemID()];
        // The list is still empty only at an item's first offer, so each item enters itemOrder
        // once. That order makes the report follow the table, where walking the map would sort it
        // by item ID.
        if (offers.empty()) itemOrder.push_back(offer->StoreItemID());
        offers.push_back(offer->ID());
    }
    std::string report;
    for (const std::string& item : itemOrder) {
        const std::vector<std::string>& offers = offersByItem[item];
        if (offers.size() < 2) continue;
        report += Concat("Multiple StoreOffers reference the same StoreItemData. This is not allowed. ", item, ": ",
                         Core::Str::BuildWithBetweens(",", offers), " \n");
    }
    return report;
}

bool EventComponentStoreOfferController::IsValid() const {
    // The build check comes first, so in that build the base class's own conditions no longer
    // matter.
    return !GameUtil::IsTavorinBuild() && EventComponentController::IsValid();
}

Ref<StoreItemData> EventComponentStoreOfferController::StoreItemData() const {
    // The three lookups here tolerate a missing row and pass on null, which HasSaleData and
    // GetDiscount rely on.
    const Ref<EventComponentStoreOfferData> row = Data();
    return row ? row->StoreItemData() : nullptr;
}

Ref<StoreSaleData> EventComponentStoreOfferController::StoreSaleData() const {
    const Ref<EventComponentStoreOfferData> row = Data();
    return row ? row->StoreSaleData() : nullptr;
}

Ref<ModelViewData> EventComponentStoreOfferController::ModelViewData() const {
    const Ref<EventComponentStoreOfferData> row = Data();
    return row ? row->ModelViewData() : nullptr;
}

const std::string& EventComponentStoreOfferController::ID() const {
    return Data()->ID();
}

std::string EventComponentStoreOfferController::PrefabName() const {
    return Data()->PrefabName();
}

int32_t EventComponentStoreOfferController::GlobalDisplayPriority() const {
    return Data()->GlobalDisplayPriority();
}

int32_t EventComponentStoreOfferController::SecondsRemainingTieBreakerDisplayPriority() const {
    return Data()->SecondsRemainingTieBreaker();
}

Ref<CarouselTabData> EventComponentStoreOfferController::CarouselTab() const {
    return CarouselTabData::Offers();
}

std::string EventComponentStoreOfferController::TargetID() const {
    const Ref<::StoreItemData> item = StoreItemData();
    const auto store = Director::Get<AccountStore>();
    // Gives an empty string when either the item or the store service is missing.
    return item && store ? store->GetServerRequirementID(*item) : std::string();
}

double EventComponentStoreOfferController::GetDiscount() const {
    const auto purchases = Director::Get<Harnvik::IAPPurchaseManager>();
    // Tested before the data, so a missing purchase service throws even for an offer that has no
    // sale row.
    if (!purchases) throw engine::InvalidOperationException("Can't find IAPPurchaseManager");
    const Ref<::StoreSaleData> sale = StoreSaleData();
    const Ref<::StoreItemData> item = StoreItemData();
    const auto store = Director::Get<AccountStore>();
    // A missing item or store service also counts as no discount.
    if (!sale || !item || !store) return 0.0;
    const double productCost = purchases->GetProductCost(store->GetIAPID(*item));
    const double saleCost = sale->GetCostValue();
    // The result is a fraction, not a percentage: a sale cost of 20 and a product cost of 15 give
    // 5 / 20 = 0.25. A product that costs more than the sale cost gives a negative value.
    return (saleCost - productCost) / saleCost;
}
