#pragma once

#include <optional>
#include <vector>

#include "combat/stats/so_definable_values.h"
#include "engine/scene/asset.h"

/// The base of assets whose code declares named constants that each use of the asset may override.
class DefinableSO : public engine::DataAsset {
    QUOR_TYPE(DefinableSO);

public:
    /// The constants with their defaults, made afresh at each call; the editor aligns each use's values with it.
    const std::vector<SODefinableValue>& GetEditorDefualtValues();

protected:
    /// A kind appends its constants after its base's.
    virtual void AddEditorDefaultValues(std::vector<SODefinableValue>& list) = 0;

private:
    std::optional<std::vector<SODefinableValue>> m_EditorDefaultValues;
};
