/*
 * Gives physics tests short factories for colliders that stand alone in an otherwise empty world.
 * The shape factories go through Place, which creates the object, sets its layer and position, and
 * leaves the shape's dimensions to the caller. They return the component instead of the object, so
 * a test reaches the object through it. The teardown destroys the objects, so references that a
 * test keeps should not be used past its end.
 */
#pragma once

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"
#include "support/leftovers.h"

/// Builds small worlds of colliders.
class PhysicsTest : public EngineTest {
protected:
    /// A ray of the next test would meet these colliders first.
    void TearDown() override { test::DestroyAllObjects(); }

    static Ref<engine::BoxCollider> Box(std::string name, Vector3 position, Vector3 size, int layer = 0) {
        const auto object = Place(std::move(name), position, layer);
        const auto box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    static Ref<engine::SphereCollider> Sphere(std::string name, Vector3 position, float radius, int layer = 0) {
        const auto sphere = Place(std::move(name), position, layer)->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }

    static Ref<engine::CapsuleCollider> Capsule(std::string name, Vector3 position, float radius, float height,
                                                int layer = 0) {
        const auto capsule = Place(std::move(name), position, layer)->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        // Lifts the shape by half its height, so that `position` is its foot and not its middle: a
        // height of 2 puts the centre at y = 1 and the capsule spans 0 to 2 above the position.
        capsule->SetCenter({0, height / 2, 0});
        return capsule;
    }

    /// Standing on the ground at `position`, 2 tall.
    static Ref<engine::CharacterController> Walker(std::string name, Vector3 position, float radius = 0.5f,
                                                   int layer = 0) {
        const auto controller = Place(std::move(name), position, layer)->AddComponent<engine::CharacterController>();
        controller->SetRadius(radius);
        controller->SetHeight(2);
        // Half of the height set above; change the two together, or the walker no longer stands on
        // its position.
        controller->SetCenter({0, 1, 0});
        return controller;
    }

    static Ref<engine::SceneObject> Place(std::string name, Vector3 position, int layer = 0) {
        const auto object = engine::SceneObject::Create(std::move(name));
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        return object;
    }

    /// A unit box at the origin, below a chain of that many links under `top`.
    static Ref<engine::BoxCollider> BoxBelow(const Ref<engine::SceneObject>& top, int depth) {
        // Each round hangs a new link under the previous one and moves `parent` down to it. A
        // depth of 2 gives top, Link, Link, Box; a depth of 0 puts the box directly under `top`.
        Ref<engine::Transform> parent = top->GetTransform();
        for (int i = 0; i < depth; ++i) {
            const auto link = Place("Link", {0, 0, 0});
            link->GetTransform()->SetParent(parent);
            parent = link->GetTransform();
        }
        const auto box = Box("Box", {0, 0, 0}, {1, 1, 1});
        box->GetTransform()->SetParent(parent);
        return box;
    }

    static Vector3 PositionOf(const Ref<engine::CharacterController>& controller) {
        return controller->GetTransform()->Position();
    }
};
