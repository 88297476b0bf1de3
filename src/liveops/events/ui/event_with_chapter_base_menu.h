#pragma once

#include "liveops/events/ui/event_base_menu.h"

namespace engine {
class Text;
}

class CostButton;
class IEventChapterController;

/// The base of the event menus that start a run in the event's chapter: a play button priced at the chapter's cost,
/// hidden once the event is in Post. With consumables unlocked, the consumables popup comes first.
class EventWithChapterBaseMenu : public EventBaseMenu {
    QUOR_TYPE(EventWithChapterBaseMenu);

public:
    virtual void OnPlay();
    /// An inactive press: the sub-store offers the event energy that the chapter's cost lacks.
    void OnAffordFail();
    const Ref<IEventChapterController>& ChapterController() const { return m_ChapterController; }

protected:
    void Awake() override;
    /// Throws when the event has no chapter controller.
    void OnOpenInternal() override;
    void SetMenuPostState() override;

    Ref<CostButton> m_PlayButton;
    Ref<engine::Text> m_PlayButtonText;
    Ref<IEventChapterController> m_ChapterController;
};
