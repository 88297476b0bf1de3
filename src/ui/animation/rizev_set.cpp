/*
 * Turns authored step lists into typed definitions, and those into players for one scene object.
 * ExpandStep rewrites the short forms to the registered field names, so the classes need no
 * knowledge of them. From there a set asks each reference for a player, and the reference hands
 * its timing on to the definition that makes it.
 */
#include "ui/animation/rizev_set.h"

#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "engine/reflect/field_shorthand.h"
#include "engine/reflect/register.h"
#include "ui/animation/dererev.h"

using engine::Json;

namespace {

/// A step is an asset's name, or `{ step: "Name" }` or `{ DererevKind: {...} }` with optional `at` and `wait`.
Json ExpandStep(const Json& json) {
    if (!json.IsObject()) return Json::Object({{"m_Animation", json}});
    Json step = Json::Object();
    Json timing = Json::Object();
    // For example, { step: "Fade", at: 0.5 } becomes { m_Animation: "Fade", m_Timing: {
    // m_StartTime: 0.5 } }.
    for (const auto& [key, value] : json.Members()) {
        if (key == "at") {
            timing.Set("m_StartTime", value);
        } else if (key == "wait") {
            timing.Set("m_WaitToFinish", value);
        } else if (key == "step") {
            step.Set("m_Animation", value);
        } else if (key.starts_with("Dererev")) {
            step.Set("m_Animation", Json::Object({{key, value}}));
        } else {
            // Other keys pass unchanged, so a step may also be written with the field names
            // themselves.
            step.Set(key, value);
        }
    }
    if (timing.Size() > 0) step.Set("m_Timing", timing);
    return step;
}

} // namespace

QUOR_REGISTER(RizevTiming) {
    QUOR_FIELDS(m_StartTime, m_WaitToFinish);
}

QUOR_REGISTER(RizevTimedItem) {
    QUOR_FIELDS(m_Timing);
}

QUOR_REGISTER(RizevReference) {
    type.Shorthand(ExpandStep);
    QUOR_FIELDS(m_Animation);
}

// A set is its list of steps, or the name of its only one.
QUOR_REGISTER(RizevSet) {
    type.Mark(engine::FieldShorthand{"m_Animations"});
    QUOR_FIELDS(m_Animations);
}

int RizevTimedItem::CompareTo(const Object& other) const {
    const auto* item = dynamic_cast<const RizevTimedItem*>(&other);
    // A start of -1 against one of 2 gives 1, and two negative starts give 0.
    return item ? RizevTiming::Compare(m_Timing.m_StartTime, item->m_Timing.m_StartTime) : 0;
}

RizevReference::RizevReference(Ref<DererevBase> animation, const RizevTiming& timing)
    : m_Animation(std::move(animation)) {
    m_Timing = timing;
}

Ref<IRizevPlayer> RizevReference::InstatiatePlayer(const Ref<engine::SceneObject>& sceneObject) const {
    return m_Animation ? m_Animation->CreatePlayer(m_Timing, sceneObject) : nullptr;
}

std::vector<Ref<IRizevPlayer>> RizevSet::InstantiatePlayers(const Ref<engine::SceneObject>& sceneObject) const {
    std::vector<Ref<IRizevPlayer>> players;
    players.reserve(m_Animations.size());
    for (const auto& step : m_Animations) {
        // Steps that yield no player are left out, so an index into the result need not match one
        // into the set.
        if (auto player = step ? step->InstatiatePlayer(sceneObject) : nullptr) players.push_back(std::move(player));
    }
    return players;
}
