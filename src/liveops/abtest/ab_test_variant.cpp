#include "liveops/abtest/ab_test_variant.h"

#include "app/login/data_variant_director.h"
#include "core/util/marks/inspector_marks.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(ABTestCondition) {
    QUOR_FIELDS(m_Variant);
}

QUOR_REGISTER(ABTestCullBehaviour) {
    QUOR_FIELD(m_Variant).Mark(Core::HelpBoxAttribute("Destroy this object if Variant is not active",
                                                      Core::HelpBoxAttribute::MessageType::Info));
}

bool ABTestCondition::Evaluate(const Ref<ActParams>&) {
    return DataVariantDirector::Instance()->Variant() == m_Variant;
}

std::string ABTestCondition::ToString() const {
    return "ABTestCondition(" + m_Variant + ")";
}

void ABTestCullBehaviour::OnEnable() {
    if (DataVariantDirector::Instance()->Variant() == m_Variant) return;
    GetSceneObject()->SetActive(false);
    Destroy(GetSceneObject());
}
