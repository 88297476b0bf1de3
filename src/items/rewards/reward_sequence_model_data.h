#pragma once

#include "data/tables/data_table.h"
#include "items/rewards/reward_sequence_menu_data.h"

/// A tag that challenges can look for on a reward sequence's chest.
class RewardSequenceTagsData : public DataBin {
    QUOR_TYPE(RewardSequenceTagsData);
};

class RewardSequenceTagsDB : public DataBaseBin<RewardSequenceTagsDB, RewardSequenceTagsData> {};

/// A chest that dispensers name for their reward sequence: a model of the model viewer on one of its stages.
class RewardSequenceModelData : public DataBin, public IRewardSequenceModelData, public virtual IDataValidate {
    QUOR_TYPE(RewardSequenceModelData);

public:
    std::string ModelAsset() const override { return m_ModelAsset; }
    std::string StageAsset() const override { return m_StageAsset; }
    /// The tags are filled from the first; the first empty one ends them.
    bool HasTag(std::string_view tag) const override;

    std::string OnDataValidate() override;

private:
    std::string m_ModelAsset;
    std::string m_StageAsset;
    std::string m_Tag01;
    std::string m_Tag02;
    std::string m_Tag03;
};

class RewardSequenceModelDB : public DataBaseBin<RewardSequenceModelDB, RewardSequenceModelData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
