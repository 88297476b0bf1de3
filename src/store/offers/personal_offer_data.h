#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/requirements/requirement_base.h"
#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"
#include "engine/base/color.h"
#include "engine/base/date_time.h"
#include "store/offers/store_offer.h"

class ModelViewData;
class PersonalOfferVisData;
class StoreItemData;
class StoreSaleData;

// The tables of personal offers: the offers, their looks, their colours, the chains of offers and the cycles that
// run them.

class IPersonalOfferData : public virtual Object {
public:
    virtual Ref<::StoreItemData> StoreItemData() const = 0;
    virtual Ref<::StoreSaleData> StoreSaleData() const = 0;
    virtual bool HasSaleData() const = 0;
    virtual StoreOfferType OfferType() const = 0;
    virtual TimeSpan DisplayDuration() const = 0;
    virtual const std::string& ID() const = 0;
    virtual Ref<PersonalOfferVisData> PopupVisData() const = 0;
    virtual Ref<PersonalOfferVisData> FullscreenVisData() const = 0;
};

/// A store item offered to one player for a while, on a schedule kept on the device.
class PersonalOfferData : public DataBin, public virtual IPersonalOfferData, public virtual IDataValidate {
    QUOR_TYPE(PersonalOfferData);

public:
    Ref<::StoreItemData> StoreItemData() const override;
    Ref<::StoreSaleData> StoreSaleData() const override;
    bool HasSaleData() const override { return StoreSaleData() != nullptr; }
    StoreOfferType OfferType() const override { return m_OfferType; }
    TimeSpan DisplayDuration() const override { return TimeSpan::FromSeconds(m_DisplayDuration); }
    const std::string& ID() const override { return m_ID; }
    /// The looks when the carousel opens from its button, and at login or after a battle.
    Ref<PersonalOfferVisData> PopupVisData() const override;
    Ref<PersonalOfferVisData> FullscreenVisData() const override;
    const std::string& StoreItemID() const { return m_StoreItemID; }

    std::string OnDataValidate() override;

private:
    std::string m_StoreItemID;
    std::string m_StoreSaleID;
    StoreOfferType m_OfferType = StoreOfferType::Normal;
    int32_t m_DisplayDuration = 0;
    std::string m_PopupVisData;
    std::string m_FullscreenVisData;
};

/// Each store item may be sold by one personal offer only.
class PersonalOfferDB : public DataBaseBin<PersonalOfferDB, PersonalOfferData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// How an offer's page looks.
class PersonalOfferVisData : public DataBin {
    QUOR_TYPE(PersonalOfferVisData);

public:
    const std::string& PrefabName() const { return m_PrefabName; }
    int32_t GlobalDisplayPriority() const { return m_GlobalDisplayPriority; }
    int32_t SecondsRemainingTieBreaker() const { return m_SecondsRemainingTieBreaker; }
    /// None when the row names no model view.
    Ref<::ModelViewData> ModelViewData() const;
    /// The colours of its colour set, in row order.
    std::vector<Color> GetColors() const;

private:
    std::string m_PersonalOfferColorSetID;
    std::string m_PrefabName;
    int32_t m_GlobalDisplayPriority = 0;
    int32_t m_SecondsRemainingTieBreaker = 0;
    std::string m_ModelViewID;
};

class PersonalOfferVisDB : public DataBaseBin<PersonalOfferVisDB, PersonalOfferVisData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One colour of an offer page's colour set.
class PersonalOfferColorSet : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(PersonalOfferColorSet);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    /// Magenta when the text does not parse.
    Color GetColor() const;
    std::string OnDataValidate() override;

private:
    std::string m_SetID;
    std::string m_Color;
};

using PersonalOfferColorSetCollection = DataCollection<PersonalOfferColorSet>;
using PersonalOfferColorSetCollections = DataCollections<PersonalOfferColorSetCollection>;

class PersonalOfferColorSetDB : public DataBaseWithCollectionBin<PersonalOfferColorSetDB, PersonalOfferColorSet> {};

class IOfferChainNode : public virtual Object {
public:
    virtual Ref<PersonalOfferData> Offer() const = 0;
    /// The pause between the end of the previous node's duration and this node; on a chain's first node, the pause
    /// after the last node before the chain starts again.
    virtual TimeSpan RequiredElapsedTime() const = 0;
    virtual const std::string& ID() const = 0;
};

class IOfferChain : public virtual Object {
public:
    virtual int Count() const = 0;
    virtual Ref<IOfferChainNode> GetNodeAt(int index) const = 0;
};

/// A node of a chain of offers.
class OfferChainSetData : public DataBin,
                          public virtual IOfferChainNode,
                          public virtual IDataCollectionItem,
                          public virtual IDataValidate {
    QUOR_TYPE(OfferChainSetData);

public:
    Ref<PersonalOfferData> Offer() const override;
    TimeSpan RequiredElapsedTime() const override { return TimeSpan::FromSeconds(m_RequiredElapsedTime); }
    const std::string& ID() const override { return m_ID; }
    const std::string& CollectionID() const override { return m_GroupID; }
    std::string OnDataValidate() override;

private:
    std::string m_PersonalOfferID;
    std::string m_GroupID;
    int32_t m_RequiredElapsedTime = 0;
};

/// One chain: its nodes in row order.
class OfferChainSetCollection : public DataCollection<OfferChainSetData>, public virtual IOfferChain {
    QUOR_TYPE(OfferChainSetCollection);

public:
    int Count() const override { return static_cast<int>(List().size()); }
    Ref<IOfferChainNode> GetNodeAt(int index) const override { return (*this)[index]; }
};

class OfferChainSetDB : public DataBaseWithCollectionBin<OfferChainSetDB, OfferChainSetData, OfferChainSetCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

class IOfferCycle : public virtual Object {
public:
    /// Passes over the chain; -1 is without end, 0 never runs.
    virtual int32_t Repetition() const = 0;
    /// None when the cycle names no chain.
    virtual Ref<IOfferChain> Chain() const = 0;
    virtual bool IsInfinite() const = 0;
    virtual const std::string& ID() const = 0;
    virtual const std::string& DebugName() const = 0;
};

/// A cycle that runs a chain of offers a number of times, or until its stop requirement is met.
class OfferCycleData : public DataBin, public virtual IOfferCycle, public virtual IRequired {
    QUOR_TYPE(OfferCycleData);

public:
    int32_t Repetition() const override { return m_Repetition; }
    Ref<IOfferChain> Chain() const override;
    bool IsInfinite() const override { return m_Repetition == -1; }
    const std::string& ID() const override { return m_ID; }
    const std::string& DebugName() const override { return m_DebugName; }
    const std::string& OfferChainSetID() const { return m_OfferChainGroupID; }
    std::string RequirementCollectionID() const override { return m_StopRequirementGroupID; }

private:
    std::string m_OfferChainGroupID;
    int32_t m_Repetition = 0;
    std::string m_StopRequirementGroupID;
    std::string m_DebugName;
};

class IOfferCycleDB : public virtual Object {
public:
    virtual std::vector<Ref<IOfferCycle>> GetCycles() const = 0;
};

class OfferCycleDB : public DataBaseBin<OfferCycleDB, OfferCycleData> {
public:
    /// The live table's cycles, in table order.
    static std::vector<Ref<IOfferCycle>> GetCycles();
};

/// The live cycle table, as the cyclic provider reads it.
class LiveOfferCycleDB : public IOfferCycleDB {
public:
    std::vector<Ref<IOfferCycle>> GetCycles() const override { return OfferCycleDB::GetCycles(); }
};
