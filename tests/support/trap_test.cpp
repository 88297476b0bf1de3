#include "support/trap_test.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

namespace test {

Ref<Trap> TrapTest::MakeTrap(const Ref<TrapTrigger>& trigger, const Ref<SOTrapEffect>& effect, Vector3 position,
                             Quaternion rotation) {
    const Ref<engine::SceneObject> object = engine::SceneObject::Create("Trap");
    object->SetActive(false);
    object->GetTransform()->SetPositionAndRotation(position, rotation);
    const Ref<Trap> trap = object->AddComponent<Trap>();
    trap->SetTemplates(trigger, effect);
    object->SetActive(true);
    return trap;
}

} // namespace test

QUOR_REGISTER(test::ScriptedTrigger) {
    QUOR_FIELDS(On);
}
QUOR_REGISTER(test::CountingEffect) {
    QUOR_FIELDS(Finishes);
}
