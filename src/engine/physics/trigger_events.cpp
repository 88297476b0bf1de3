// Trigger enter and exit: once in each frame, after the fixed steps, the pairs of a trigger volume and a collider
// that touch are found again and compared with the last frame's.

#include <algorithm>
#include <vector>

#include "engine/base/guarded.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_news.h"
#include "engine/scene/frame_loop.h"

namespace engine {
namespace {

/// A trigger and a collider that touch it; of two triggers, the first is the one made first. The ids are kept, since
/// a collider may have been released when the pair is compared again.
struct Pair {
    Ref<Collider> Trigger;
    Ref<Collider> Other;
    int32_t TriggerId = 0;
    int32_t OtherId = 0;

    bool operator<(const Pair& pair) const {
        return TriggerId != pair.TriggerId ? TriggerId < pair.TriggerId : OtherId < pair.OtherId;
    }
    bool operator==(const Pair& pair) const { return TriggerId == pair.TriggerId && OtherId == pair.OtherId; }
};

struct News {
    Pair Sides;
    bool Entered = false;
};

struct TriggerState {
    std::vector<Pair> Touching;
    std::vector<Pair> Found;
    std::vector<News> News;
    std::vector<ColliderContact> Contacts;
    /// The triggers in the world, found afresh only when a collider has joined or left it, or changed its shape or
    /// trigger flag, since they were last found: a frame then reads none of the colliders that are no trigger (a
    /// battle has a few hundred, and most often no trigger at all).
    std::vector<Ref<Collider>> Triggers;
    uint64_t TriggersMembership = ~uint64_t{0};
    uint64_t TriggersShapes = ~uint64_t{0};
};

uint64_t s_ShapeChanges = 0;

TriggerState& State() {
    static TriggerState& state = *new TriggerState;
    return state;
}

/// After a `Sync`.
const std::vector<Ref<Collider>>& TriggersInWorld(TriggerState& state, PhysicsWorld& world) {
    if (state.TriggersMembership == world.MembershipStamp() && state.TriggersShapes == s_ShapeChanges)
        return state.Triggers;
    state.Triggers.clear();
    for (const Ref<Collider>& collider : world.Colliders())
        if (collider->IsTrigger() && world.ObjectOf(*collider)) state.Triggers.push_back(collider);
    state.TriggersMembership = world.MembershipStamp();
    state.TriggersShapes = s_ShapeChanges;
    return state.Triggers;
}

void FindTouching(TriggerState& state, std::vector<Pair>& found, std::vector<ColliderContact>& contacts) {
    found.clear();
    auto& world = PhysicsWorld::Get();
    world.Sync();
    for (const Ref<Collider>& trigger : TriggersInWorld(state, world)) {
        const QueryFilter filter{.LayerMask = PhysicsSettings::GetLayerCollisionMask(trigger->Layer()),
                                 .Triggers = QueryTriggers::Collide};
        CollectContacts(*trigger, filter, contacts);
        for (const ColliderContact& contact : contacts) {
            const Ref<Collider>& other = contact.Other;
            if (other->GetSceneObject() == trigger->GetSceneObject()) continue;
            if (other->IsTrigger() && other->InstanceId() < trigger->InstanceId()) continue;
            found.push_back({trigger, other, trigger->InstanceId(), other->InstanceId()});
        }
    }
    std::sort(found.begin(), found.end());
}

/// What has begun and ended since the last frame, exits first.
void Compare(const std::vector<Pair>& before, const std::vector<Pair>& now, std::vector<News>& news) {
    news.clear();
    for (const Pair& pair : before) {
        if (!std::binary_search(now.begin(), now.end(), pair)) news.push_back({pair, false});
    }
    for (const Pair& pair : now) {
        if (!std::binary_search(before.begin(), before.end(), pair)) news.push_back({pair, true});
    }
}

void Tell(const Ref<Collider>& listener, const Ref<Collider>& other, bool entered) {
    if (!listener) return;
    const Ref<SceneObject> object = listener->GetSceneObject();
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size() && listener; ++i) {
        const auto behaviour = Cast<Behaviour>(components[i]);
        const auto target = Cast<ITriggerListener>(components[i]);
        if (!target || !behaviour || !behaviour->IsActiveAndEnabled()) continue;
        RunGuarded([&] { entered ? target->OnTriggerEnter(other) : target->OnTriggerExit(other); });
    }
    if (listener) RunGuarded([&] { (entered ? listener->TriggerEntered : listener->TriggerExited)(other); });
}

void DeliverTriggerNews() {
    TriggerState& state = State();
    FindTouching(state, state.Found, state.Contacts);
    Compare(state.Touching, state.Found, state.News);
    std::swap(state.Touching, state.Found);
    // Listeners may change colliders at will: what they do is seen in the next frame.
    for (const News& news : state.News) {
        Tell(news.Sides.Trigger, news.Sides.Other, news.Entered);
        Tell(news.Sides.Other, news.Sides.Trigger, news.Entered);
    }
    state.News.clear();
}

} // namespace

void NoteColliderShapeChanged() {
    ++s_ShapeChanges;
}

} // namespace engine

QUOR_FRAME_HOOK(Physics, engine::DeliverTriggerNews);
