#pragma once

#include "engine/scene/engine_object.h"

namespace engine {

/// Something shared that lives outside any scene: a texture, a material, a data asset.
class Asset : public EngineObject {
public:
    /// Whoever loaded or copied it calls this once, when its fields and references are set.
    virtual void OnLoaded() {}

protected:
    virtual void OnDestroy() {}

private:
    friend Ref<EngineObject> InstantiateObject(const EngineObject&, const Ref<Transform>&, bool);

    /// For what `Instantiate` should copy beside the registered fields.
    virtual void CopyUnregisteredState(const Asset& original) {}

    std::string& NameStorage() final { return m_AssetName; }
    void TearDown() final { OnDestroy(); }

    std::string m_AssetName;
};

/// An asset that is nothing but its registered fields, written by designers.
class DataAsset : public Asset {};

} // namespace engine
