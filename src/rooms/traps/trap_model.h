#pragma once

#include "core/util/assets/data_asset_dictionary.h"
#include "core/util/assets/so_cache_name.h"

class ModelValidationInfo;

namespace engine {
class SceneObject;
}

/// A kind of room-item art. Each skin gives it a template of its own.
class SOTrapModel : public Core::SOCacheName {
    QUOR_TYPE(SOTrapModel);

public:
    bool RandomizeRotation() const { return m_RandomizeRotation; }
    /// May be empty.
    const Ref<ModelValidationInfo>& ValidationInfo() const { return m_ValidationInfo; }

private:
    bool m_RandomizeRotation = false;
    Ref<ModelValidationInfo> m_ValidationInfo;
};

struct TrapModelKVPair : Core::DataAssetDictionary<SOTrapModel, Ref<engine::SceneObject>> {};

/// The art template of each room-item model.
class TrapModelDict : public Core::DataAssetAutoDictionary<TrapModelKVPair, SOTrapModel, Ref<engine::SceneObject>> {};
