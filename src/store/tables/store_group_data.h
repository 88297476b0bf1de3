#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/tables/collection_table.h"

/// One tab of a store. The tabs of one store share its `GroupID`.
class StoreGroupData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(StoreGroupData);

public:
    static constexpr const char* MainGroupID = "Main";
    static constexpr const char* PersonalOfferID = "PersonalOffer";

    /// The tabs of the main store; a table without them is an error.
    static Ref<DataCollection<StoreGroupData>> MainGroup();
    static Ref<StoreGroupData> PersonalOffer();

    const std::string& CollectionID() const override { return m_GroupID; }

    bool Enabled() const { return m_IsEnabled; }
    const std::string& GroupID() const { return m_GroupID; }
    int32_t Priority() const { return m_Priority; }
    const std::string& NameLoc() const { return m_NameLoc; }
    std::string LocalizedName() const;
    bool AllowNewBadges() const { return m_AllowNewBadges; }

private:
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }

    bool m_IsEnabled = true;
    std::string m_GroupID;
    int32_t m_Priority = 0;
    std::string m_NameLoc;
    bool m_AllowNewBadges = false;
};

/// The store tabs, by ID and by store.
class StoreGroupDB : public DataBaseWithCollectionAndDictionaryBin<StoreGroupDB, StoreGroupData>,
                     public virtual IDataValidate {
public:
    static constexpr int MinGroupCount = 2;
    static constexpr std::array<const char*, 1> RequiredGroupIDs{StoreGroupData::PersonalOfferID};

    std::string OnDataValidate() override;
};
