#include "support/projectile_parts.h"

#include "core/game_util.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"

namespace test {

ProjectileParts::ProjectileParts() {
    m_Trigger->SetName("OnContact");
    m_Trigger->SetLayermask(GameUtil::LAYER_ENEMY | GameUtil::LAYER_ROOMBOUNDS);
    const Ref<engine::SceneObject> art = BuildTemplate(
        R"({ /Shaft: { scale: [0.15, 0.15, 0.8], MeshRenderer: {}, ArenaPrimitive: { Color: "#ffd23f" } } })",
        "ArrowArt");
    m_Assets = {
        {"Straight", m_Motion}, {"Trail", m_Shape}, {"OnContact", m_Trigger}, {"Single", m_Warhead}, {"ArrowArt", art}};
}

Ref<Projectile2> ProjectileParts::MakeTemplate(std::string_view fields, std::string_view name) {
    const Ref<Projectile2> projectile = BuildTemplate("{ Projectile2: {} }", name)->GetComponent<Projectile2>();
    engine::ReadOptions options = engine::ReadOptions::Authored();
    options.Resolve = [this](const engine::Json& json, const engine::Type&) -> Ref<Object> {
        return m_Assets.at(json.AsString());
    };
    engine::ReadJson(engine::Json::Parse(fields), engine::Value::Of(*projectile), options);
    return projectile;
}

Ref<Projectile2> ProjectileParts::Arrow() {
    return MakeTemplate(R"({
        "Shape": "Trail",
        "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] },
                                    { "Name": "Projectile Art", "ValueType": "SceneObject", "Object": "ArrowArt" }] },
        "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 20 }] },
        "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }]
    })");
}

} // namespace test
