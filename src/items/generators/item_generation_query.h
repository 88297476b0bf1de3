#pragma once

#include <string_view>

#include "engine/base/ref.h"

class ItemGeneratorData;

/// What a readout asks about the refilling of an item.
class IItemGenerationQuery : public virtual Object {
public:
    virtual int32_t Max() const = 0;
    /// The time to the next batch.
    virtual bool TryGetRemainingTime(int64_t& seconds) const = 0;
    virtual bool IsActive() const = 0;
};

/// Answers for one of the account's generators.
class AccountItemGenerationQuery : public IItemGenerationQuery {
public:
    explicit AccountItemGenerationQuery(Ref<ItemGeneratorData> data);

    int32_t Max() const override;
    bool TryGetRemainingTime(int64_t& seconds) const override;
    bool IsActive() const override { return true; }

private:
    Ref<ItemGeneratorData> m_Data;
};

namespace GenerationQueryFinder {

/// Empty when nothing generates the item. Throws `ArgumentException` for a blank ID.
Ref<IItemGenerationQuery> FindGeneratorByItemID(std::string_view itemID);

} // namespace GenerationQueryFinder
