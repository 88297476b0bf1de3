#include "items/generators/item_generation_query.h"

#include "account/quor_account.h"
#include "engine/base/strings.h"
#include "items/generators/account_item_generator.h"

AccountItemGenerationQuery::AccountItemGenerationQuery(Ref<ItemGeneratorData> data) : m_Data(std::move(data)) {
    if (!m_Data) throw engine::ArgumentNullException("data");
}

int32_t AccountItemGenerationQuery::Max() const {
    return m_Data->Max();
}

bool AccountItemGenerationQuery::TryGetRemainingTime(int64_t& seconds) const {
    return QuorAccount::Generator()->TryGetRemainingTime(m_Data->ID(), seconds);
}

Ref<IItemGenerationQuery> GenerationQueryFinder::FindGeneratorByItemID(std::string_view itemID) {
    if (engine::IsBlank(itemID)) throw engine::ArgumentException("'itemID' cannot be null or whitespace.");
    Ref<ItemGeneratorData> row;
    if (ItemGeneratorDB::TryGetForItem(itemID, row)) return New<AccountItemGenerationQuery>(row);
    // TODO(liveops/events): ask the events' item generators, in any phase.
    return nullptr;
}
