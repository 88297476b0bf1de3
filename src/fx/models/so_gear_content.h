#pragma once

#include "engine/scene/asset.h"

class ActTree;
class SOContentSource;

/// What a piece of gear brings to the unit that wears it: its presentation tree, under its content source.
class SOGearContent : public engine::DataAsset {
    QUOR_TYPE(SOGearContent);

public:
    const Ref<SOContentSource>& Source() const { return m_ContentSource; }
    const Ref<ActTree>& ContentTree() const { return m_ContentTree; }
    // TODO(meta/gear): Attachments, the list of `Attachement` records (template, locator, unequip locator and rig
    // name of each attached model), once gear defines them.

private:
    Ref<SOContentSource> m_ContentSource;
    Ref<ActTree> m_ContentTree;
};
