/*
 * Finds what refills a given item and wraps it in a query that a readout can ask for the limit and
 * the time left. The account's table is searched first, and only if it has no row for the item are
 * the running events' controllers considered.
 */
#include "items/generators/item_generation_query.h"

#include "account/quor_account.h"
#include "core/services/director.h"
#include "engine/base/strings.h"
#include "items/generators/account_item_generator.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_item_generator.h"

AccountItemGenerationQuery::AccountItemGenerationQuery(Ref<ItemGeneratorData> data) : m_Data(std::move(data)) {
    if (!m_Data) throw engine::ArgumentNullException("data");
}

int32_t AccountItemGenerationQuery::Max() const {
    return m_Data->Max();
}

bool AccountItemGenerationQuery::TryGetRemainingTime(int64_t& seconds) const {
    // Looks the generator up by ID at each call, so the query stays usable after the account
    // rebuilds its generators.
    return QuorAccount::Generator()->TryGetRemainingTime(m_Data->ID(), seconds);
}

Ref<IItemGenerationQuery> GenerationQueryFinder::FindGeneratorByItemID(std::string_view itemID) {
    if (engine::IsBlank(itemID)) throw engine::ArgumentException("'itemID' cannot be null or whitespace.");
    Ref<ItemGeneratorData> row;
    if (ItemGeneratorDB::TryGetForItem(itemID, row)) return New<AccountItemGenerationQuery>(row);
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return nullptr;
    std::vector<Ref<EventComponentItemGeneratorController>> generators;
    for (Ref<EventComponentItemGeneratorController>& controller :
         events->GetControllers<EventComponentItemGeneratorController>()) {
        // Controllers without data are skipped. Several may match, and one query takes them all.
        if (controller->Data() && controller->Data()->ItemID() == itemID) generators.push_back(std::move(controller));
    }
    if (generators.empty()) return nullptr;
    return New<EventItemGenerationQuery>(std::move(generators));
}
