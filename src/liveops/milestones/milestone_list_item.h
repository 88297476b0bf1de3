#pragma once

#include "engine/scene/behaviour.h"

class IMilestoneController;
class IMilestoneRewardData;

/// One reward of a milestone strip: the row it shows, and its place in the track.
class MilestoneListItem : public engine::Behaviour {
    QUOR_TYPE(MilestoneListItem);

public:
    const Ref<IMilestoneRewardData>& MilestoneData() const { return m_MilestoneData; }
    int32_t MilestoneAnalyticsIndex() const { return m_MilestoneAnalyticsIndex; }

protected:
    Ref<IMilestoneRewardData> m_MilestoneData;
    Ref<IMilestoneController> m_Controller;
    int32_t m_MilestoneAnalyticsIndex = 0;
};
