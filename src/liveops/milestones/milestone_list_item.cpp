#include "liveops/milestones/milestone_list_item.h"

#include "engine/reflect/register.h"
#include "liveops/milestones/milestone_controller.h"

QUOR_REGISTER(MilestoneListItem) {}
