/*
 * Builds projectile templates from short JSON texts and records the flights that result. The
 * constructor fills a table of named parts, and Read looks names up in it whenever a field refers
 * to an object, so templates and assets made by one ProjectileParts share the same part objects.
 * ShotRecorder is separate: it notes each spawn as it is reported, for a test to question
 * afterwards.
 */
#include "support/projectile_parts.h"

#include "core/game_util.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/content.h"

namespace test {

ProjectileParts::ProjectileParts() {
    m_Trigger->SetName("OnContact");
    m_Trigger->SetLayermask(GameUtil::LAYER_ENEMY | GameUtil::LAYER_ROOMBOUNDS);
    const Ref<engine::SceneObject> art = BuildTemplate(
        R"({ /Shaft: { scale: [0.15, 0.15, 0.8], MeshRenderer: {}, ArenaPrimitive: { Color: "#ffd23f" } } })",
        "ArrowArt");
    // These names are what the JSON fields may use; a new part needs an entry here before a
    // template can refer to it.
    m_Assets = {
        {"Straight", m_Motion}, {"Trail", m_Shape}, {"OnContact", m_Trigger}, {"Single", m_Warhead}, {"ArrowArt", art}};
}

Ref<Projectile2> ProjectileParts::MakeTemplate(std::string_view fields, std::string_view name) {
    const Ref<Projectile2> projectile = BuildTemplate("{ Projectile2: {} }", name)->GetComponent<Projectile2>();
    Read(fields, engine::Value::Of(*projectile));
    return projectile;
}

void ProjectileParts::Read(std::string_view fields, const engine::Value& target) {
    engine::ReadOptions options = engine::ReadOptions::Authored();
    options.Resolve = [this](const engine::Json& json, const engine::Type&) -> Ref<Object> {
        // `at` throws std::out_of_range for a name that is not in the table, so a misspelt part
        // fails the test instead of leaving the field empty.
        return m_Assets.at(json.AsString());
    };
    engine::ReadJson(engine::Json::Parse(fields), target, options);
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

// The three lists grow together, so one index means the same shot in each. Position and direction
// are copied now, because the flight moves on and its object may be reused.
void ShotRecorder::OnProjectileSpawned(Projectile2& projectile, const Ref<SOProjectileSpawnSource>&) {
    m_Flights.push_back(&projectile);
    m_Positions.push_back(projectile.GetTransform()->Position());
    m_Directions.push_back(projectile.GetTransform()->Forward());
}

// `from` skips earlier shots: with five recorded, Yaws(3) gives the last two, and a start past the
// end gives an empty list.
std::vector<float> ShotRecorder::Yaws(size_t from) const {
    std::vector<float> yaws;
    for (size_t i = from; i < m_Directions.size(); ++i)
        yaws.push_back(engine::SignedAngle(engine::Axis::Forward, m_Directions[i], engine::Axis::Up));
    return yaws;
}

std::vector<float> ShotRecorder::Xs() const {
    std::vector<float> xs;
    for (const Vector3& position : m_Positions) xs.push_back(position.x);
    return xs;
}

} // namespace test

QUOR_REGISTER(test::ShotRecorder) {}
