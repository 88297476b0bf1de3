/*
 * Builds traps for the arena tests and finds the running ones. MakeTrap places an active trap in
 * the scene, MakeTemplate prepares one to be copied, and LiveTraps searches under every scene
 * root.
 */
#include "support/trap_test.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"

namespace test {

Ref<Trap> TrapTest::MakeTrap(const Ref<TrapTrigger>& trigger, const Ref<SOTrapEffect>& effect, Vector3 position,
                             Quaternion rotation) {
    const Ref<engine::SceneObject> object = engine::SceneObject::Create("Trap");
    // Kept inactive while it is put together, so that when the trap becomes active it already has
    // its templates, position and rotation.
    object->SetActive(false);
    object->GetTransform()->SetPositionAndRotation(position, rotation);
    const Ref<Trap> trap = object->AddComponent<Trap>();
    trap->SetTemplates(trigger, effect);
    object->SetActive(true);
    return trap;
}

Ref<Trap> TrapTest::MakeTemplate(const Ref<TrapTrigger>& trigger, const Ref<SOTrapEffect>& effect, float lifeTime) {
    const Ref<Trap> trap = BuildTemplate("{}", "TrapTemplate")->AddComponent<Trap>();
    trap->SetTemplates(trigger, effect);
    trap->SetLifeTime(lifeTime);
    return trap;
}

std::vector<Ref<Trap>> TrapTest::LiveTraps() {
    std::vector<Ref<Trap>> traps;
    for (const Ref<engine::SceneObject>& root : engine::Scene::AllRoots()) {
        for (const Ref<Trap>& trap : root->GetComponentsInChildren<Trap>()) {
            // Leaves out traps that are present but not yet initialised, such as one fresh from
            // MakeTrap.
            if (trap && trap->IsInitialized()) traps.push_back(trap);
        }
    }
    return traps;
}

} // namespace test

QUOR_REGISTER(test::ScriptedTrigger) {
    QUOR_FIELDS(On);
}
QUOR_REGISTER(test::CountingEffect) {
    // Only the setting is registered, not the counters. The trap runs its own copy of the effect,
    // so counts are read from what EffectOf returns.
    QUOR_FIELDS(Finishes);
}
