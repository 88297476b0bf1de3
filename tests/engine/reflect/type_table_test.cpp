/*
 * Walks the whole type table, checking the field types of each entry and sending those that can be
 * created through JSON and the cloner. Both results are compared with the original as dumped JSON
 * text.
 */
#include "engine/reflect/cloner.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using TypeTableTest = EngineTest;

Ref<Object> Make(const Type& type) {
    // A transform comes with its object, so its type goes to CreateDormant; other components join
    // an object that has a plain Transform.
    if (type.IsA<Transform>()) return SceneObject::CreateDormant("Sample", type)->GetTransform();
    if (!type.IsA<Component>()) return type.Create();
    return SceneObject::CreateDormant("Sample", TypeOf<Transform>())->AddComponent(type);
}

/// Default values leave lists and references empty, so the types behind them are checked here.
void ExpectUsable(const Type& type) {
    // Kinds ordered after Reference are unwrapped until a struct or enum is reached; a Reference
    // itself passes unchecked.
    if (type.Kind() == TypeKind::Struct || type.Kind() == TypeKind::Enum) {
        EXPECT_TRUE(type.IsRegistered()) << type.FullName() << " is not registered";
    } else if (type.Kind() > TypeKind::Reference) {
        ExpectUsable(type.Element());
    }
}

void ExpectRoundTrip(const Type& type) {
    const Ref<Object> original = Make(type);
    const Json written = ToJson(*original);
    const Ref<Object> read = Make(type);
    ReadJson(Json::Parse(written.Dump()), Value::Of(*read));
    EXPECT_EQ(ToJson(*read).Dump(), written.Dump());

    const Ref<Object> copy = Make(type);
    Cloner().CopyFields(*original, *copy);
    EXPECT_EQ(ToJson(*copy).Dump(), written.Dump());
}

TEST_F(TypeTableTest, EveryConcreteTypeCanBeMadeWrittenReadBackAndCloned) {
    for (const Type* type : TypeTable::All()) {
        SCOPED_TRACE(type->FullName());
        for (const Field* field : type->Fields()) ExpectUsable(field->GetType());
        // An exception fails this type alone, and the loop goes on to the next.
        if (type->CanCreate() && *type != TypeOf<SceneObject>()) EXPECT_NO_THROW(ExpectRoundTrip(*type));
    }
}

} // namespace
} // namespace engine
