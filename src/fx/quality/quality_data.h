#pragma once

#include "data/tables/collection_table.h"

class QualitySettingData;

/// Gives the devices with one GPU, or some models among them, a quality tier.
class QualityData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(QualityData);

public:
    const std::string& CollectionID() const override { return m_GPUName; }
    const std::string& GPUName() const { return m_GPUName; }
    /// How the model's name begins; empty for any model.
    const std::string& ModelName() const { return m_ModelName; }
    const std::string& QualityID() const { return m_Quality; }
    /// Empty when there is no such tier.
    Ref<QualitySettingData> Quality() const;

private:
    std::string m_GPUName;
    std::string m_ModelName;
    std::string m_Quality;
};

using QualityCollection = DataCollection<QualityData>;
using QualityCollections = DataCollections<QualityCollection>;

class QualityDB : public DataBaseWithCollectionBin<QualityDB, QualityData> {
public:
    /// The GPU's first row for this model, or else its last row for any model. It also serves a table that is not live.
    bool TryGet(std::string_view gpu, std::string_view model, Ref<QualityData>& qualityData) const;

    void AddValidationDependencies(TypeList& dependencies) override;
};
