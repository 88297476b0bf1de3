#pragma once

#include "act/graph/act_condition.h"

class SORoomEndcap;
class SORoomEndcapVariant;

/// Whether the current room's exit, or its entrance, is of one endcap kind.
class RoomEndcapCondition : public ActCondition {
    QUOR_TYPE(RoomEndcapCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

    Ref<SORoomEndcap> m_EndcapType;
    bool m_Entrance = false;
};

/// Whether the current room's exit, or its entrance, shows one variant. Without one it holds in a room that shows none.
class RoomEndcapVariantCondition : public ActCondition {
    QUOR_TYPE(RoomEndcapVariantCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

    Ref<SORoomEndcapVariant> m_EndcapVariant;
    bool m_Entrance = false;
};
