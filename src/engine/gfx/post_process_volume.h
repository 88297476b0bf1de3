#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

enum class PostEffect { Bloom, DepthOfField, Vignette, ColorGrading };

/// The post-processing effects that a scene asks for. Each volume has a list of its own.
class PostProcessVolume : public Behaviour {
    QUOR_TYPE(PostProcessVolume);

public:
    bool Has(PostEffect effect) const { return std::ranges::find(m_Effects, effect) != m_Effects.end(); }
    void Remove(PostEffect effect) { std::erase(m_Effects, effect); }

private:
    std::vector<PostEffect> m_Effects;
};

} // namespace engine
