#pragma once

#include <string>

#include "act/graph/act_tree.h"
#include "data/tables/data_table.h"

/// A model and its stage, by catalogue name, for the offers that name a model view.
class ModelViewData : public DataBin {
    QUOR_TYPE(ModelViewData);

public:
    const std::string& ModelAssetName() const { return m_ModelAssetName; }
    const std::string& StageAssetName() const { return m_StageAssetName; }

private:
    std::string m_ModelAssetName;
    std::string m_StageAssetName;
};

class ModelViewDB : public DataBaseBin<ModelViewDB, ModelViewData> {};

/// The act trees that run on models and stages in the model viewer.
class ModelViewTree : public ActTree {
    QUOR_TYPE(ModelViewTree);

public:
    int GetContextMask() const override { return ActContext::DEFAULT | ActContext::MODEL_VIEW_TREE; }
};
