#pragma once

#include "content/sprites/atlas_error.h"
#include "engine/scene/behaviour.h"

/// Marks a tree of objects whose materials share one texture atlas.
class AtlasBehaviour : public engine::Behaviour {
    QUOR_TYPE(AtlasBehaviour);

public:
    const Ref<SOAtlasSettings>& Settings() const { return m_Settings; }
    bool IsValid(Atlas::Error& error) const;

private:
    Ref<SOAtlasSettings> m_Settings;
};
