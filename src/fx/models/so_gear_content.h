#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

class ActTree;
class BaseLocator;
class SOContentSource;

namespace engine {
class SceneObject;
}

/// What a piece of gear brings to the unit that wears it: its presentation tree, under its content source.
class SOGearContent : public engine::DataAsset {
    QUOR_TYPE(SOGearContent);

public:
    /// One model that the gear hangs on its wearer: where it goes when equipped, where it waits when not (when it
    /// has such a place), and the name the made part is given.
    struct Attachement {
        Ref<engine::SceneObject> m_Prefab;
        Ref<BaseLocator> m_Locator;
        Ref<BaseLocator> m_UnequipLocator;
        std::string m_RigName;

        const Ref<engine::SceneObject>& Prefab() const { return m_Prefab; }
        const Ref<BaseLocator>& Locator() const { return m_Locator; }
        const Ref<BaseLocator>& UnequipLocator() const { return m_UnequipLocator; }
        const std::string& RigName() const { return m_RigName; }
    };

    const Ref<SOContentSource>& Source() const { return m_ContentSource; }
    const Ref<ActTree>& ContentTree() const { return m_ContentTree; }
    std::span<const Attachement> Attachments() const { return m_Attachments; }

private:
    Ref<SOContentSource> m_ContentSource;
    Ref<ActTree> m_ContentTree;
    std::vector<Attachement> m_Attachments;
};
