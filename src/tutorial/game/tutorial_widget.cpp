/*
 * Keeps one program-wide map from ID name to widget, and lets a stage wait for a widget that is
 * not there yet. A widget enters the map through Initialize, on enable or when a caller hands it
 * an ID, and leaves it on destruction; being disabled does not remove it. TutorialWidgetWait looks
 * in the map at once and, on a miss, runs a task that looks again every frame until the widget
 * comes, the wait is cancelled or time runs out.
 */
#include "tutorial/game/tutorial_widget.h"

#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "engine/base/containers.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "tutorial/engine/stage_base.h"

QUOR_REGISTER(SOTutorialWidgetID) {}
QUOR_REGISTER(SOTutorialWidgetIDSet) {
    QUOR_FIELDS(m_Value);
    type.Shorthand(&SOTutorialWidgetIDSet::ExpandShorthand);
}
QUOR_REGISTER(TutorialWidget) {
    QUOR_FIELDS(m_ID, m_HighlightLocation, m_ToDeactivateObjects);
}

namespace {

// Built on the first call, so its users do not depend on the order in which static objects of
// other source files are set up.
OrderedMap<std::string, Ref<TutorialWidget>>& Widgets() {
    static OrderedMap<std::string, Ref<TutorialWidget>> widgets;
    return widgets;
}

} // namespace

// The plain value "Shop" becomes {"m_Value": "Shop"}; an object is already in full form and passes
// unchanged.
engine::Json SOTutorialWidgetIDSet::ExpandShorthand(const engine::Json& json) {
    return json.IsObject() ? json : engine::Json::Object({{"m_Value", json}});
}

std::string SOTutorialWidgetIDSet::Name() const {
    return m_Value ? m_Value->Name() : std::string("NULL");
}

void TutorialWidget::Initialize() {
    TutorialWidgetManager::Register(Ref<TutorialWidget>(this));
}

void TutorialWidget::Initialize(const SOTutorialWidgetIDSet& id, const Ref<engine::RectTransform>& location) {
    m_ID = id;
    m_HighlightLocation = location;
    // The ID must be set by now, because registering uses its name as the key.
    Initialize();
}

void TutorialWidget::Focus() {
    for (const Ref<engine::SceneObject>& object : m_ToDeactivateObjects) {
        if (object) object->SetActive(false);
    }
}

void TutorialWidget::Unfocus() {
    for (const Ref<engine::SceneObject>& object : m_ToDeactivateObjects) {
        if (object) object->SetActive(true);
    }
}

void TutorialWidget::OnEnable() {
    UiBehaviour::OnEnable();
    if (HasAnyFlag(GameStateManager::GetGameState(), GameState::InGame)) Initialize();
}

void TutorialWidget::OnDestroy() {
    UiBehaviour::OnDestroy();
    TutorialWidgetManager::TryToDeregister(Ref<TutorialWidget>(this));
}

void TutorialWidgetManager::Register(const Ref<TutorialWidget>& widget) {
    if (widget->ID().IsNull()) {
        Core::DebugUtil::Error("Invalid SOTutorialButtonID found ", widget->GetSceneObject()->Name());
        return;
    }
    Widgets().insert_or_assign(widget->ID().Name(), widget);
}

void TutorialWidgetManager::TryToDeregister(const Ref<TutorialWidget>& widget) {
    const auto entry = Widgets().find(widget->ID().Name());
    // When A and then B register under one ID, the entry is B's. Destroying A must then leave it
    // alone, hence the comparison.
    if (entry != Widgets().end() && entry->second == widget) Widgets().erase(entry);
}

bool TutorialWidgetManager::IsRegistered(const Ref<TutorialWidget>& widget) {
    return Widgets().contains(widget->ID().Name());
}

bool TutorialWidgetManager::TryGet(const SOTutorialWidgetIDSet& id, Ref<TutorialWidget>& widget) {
    const auto entry = Widgets().find(id.Name());
    // A miss also clears the caller's reference, so no widget from an earlier lookup lingers in
    // it.
    widget = entry != Widgets().end() && entry->second ? entry->second : nullptr;
    return static_cast<bool>(widget);
}

Ref<TutorialWidgetWait> TutorialWidgetWait::Start(const Ref<TutSuite::StageBase>& stage,
                                                  const SOTutorialWidgetIDSet& id, Found found) {
    const auto wait = New<TutorialWidgetWait>();
    wait->m_Stage = stage;
    wait->m_ID = id;
    wait->m_Found = std::move(found);
    Ref<TutorialWidget> widget;
    if (TutorialWidgetManager::TryGet(id, widget)) {
        // This runs before Start returns, so the callback cannot count on its caller holding the
        // wait yet.
        wait->m_Found(widget);
    } else {
        wait->m_Task = Core::TaskManager::Instance()->CreateTask(wait->Run());
        wait->m_Task->Start();
    }
    return wait;
}

void TutorialWidgetWait::Cancel() {
    // With the callback gone, Run has nothing to call even if it resumes once more. The task is
    // taken out of its field before it is stopped, so a second Cancel does nothing.
    m_Found = nullptr;
    if (const auto task = std::exchange(m_Task, nullptr); task && !task->Complete()) task->Stop();
}

Routine TutorialWidgetWait::Run() {
    Ref<TutorialWidget> widget;
    // The lookup comes before the time check, so a widget that registers in the last frame still
    // counts. With frames of 0.5 s, the eleventh miss finds waited at 5 and gives up.
    for (float waited = 0; !TutorialWidgetManager::TryGet(m_ID, widget); waited += engine::Time::UnscaledDeltaTime()) {
        if (!m_Found) co_return;
        if (waited >= TutorialWidgetManager::WIDGET_WAIT_SECONDS) {
            m_Found = nullptr;
            if (m_Stage) m_Stage->GiveUp(Concat("the widget ", m_ID.Name(), " never came"));
            co_return;
        }
        co_await NextFrame();
    }
    // The callback is moved out before it runs, so it can be called only once and may itself
    // cancel this wait.
    if (const Found found = std::exchange(m_Found, nullptr)) found(widget);
}
