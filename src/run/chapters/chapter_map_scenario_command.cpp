/*
 * Checks the chapter map for a scripted scenario: each Step looks at the map, its selection, its
 * distance from the selected widget and lastly the hub, and reports the first thing that does not
 * fit yet as what it is waiting for.
 */
#include <cmath>

#include "core/services/mono_director.h"
#include "engine/base/format.h"
#include "engine/host/scenario_command.h"
#include "hub/main_hub_menu.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_map_manager.h"
#include "run/chapters/chapter_select_widget.h"
#include "ui/menus/menu_manager.h"

namespace {

/// Waits until the chapter map rests on the campaign step of that number, let go and still, and the hub's play
/// button would start that step.
class ExpectMapChapterCommand : public engine::ScenarioCommand {
    // The argument is read only for the sake of reading it; its value is used in Step.
    void Check() const override { Number(0); }

    bool Step(engine::Scenario&) override {
        const int wanted = static_cast<int>(Number(0));
        Ref<ChapterMapManager> map;
        if (!MonoDirector::TryGet(map)) return Waiting("the chapter map is not shown");
        if (map->IsHeld()) return Waiting("the chapter map is held by a pointer that is no longer down");
        const Ref<ChapterSelectWidget>& selected = map->Selected();
        if (!selected) return Waiting("the chapter map rests between two chapters");
        const int shown = selected->Data()->Number();
        // Rest is judged by place, not by speed: 0.02 from the widget still waits, 0.005 passes.
        if (const float off = map->DistanceOf(*selected); std::abs(off) > 0.01f)
            return Waiting(Format("the chapter map is still moving, {0} from chapter {1}", off, shown));
        if (shown != wanted) return Waiting(Format("the chapter map rests on chapter {0}", shown));
        Ref<MainHubMenu> hub;
        if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetMenu(hub)) return Waiting("there is no hub");
        const Ref<CampaignData>& step = hub->SelectedCampaignData();
        // The hub is asked separately because the map can change its selection without telling it.
        // A 0 in the message stands for no step.
        if (!step || step->Number() != wanted)
            return Waiting(Format("the hub would play chapter {0}", step ? step->Number() : 0));
        return true;
    }
};

} // namespace

QUOR_SCENARIO_COMMAND(ExpectMapChapterCommand, "expect-map-chapter NUMBER");
