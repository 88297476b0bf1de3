/*
 * Holds at most one pending rotation per joint and writes them all in the late update, then
 * empties the queue.
 */
#include "combat/player/rotate_character_joint_behaviour.h"

#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(RotateCharacterJointBehaviour) {}

void RotateCharacterJointBehaviour::SetJointToRotate(const Ref<engine::Transform>& joint, Quaternion rotation) {
    if (!joint) return;
    // A linear search keeps joints unique: setting one joint twice in a frame leaves one entry
    // with the second rotation.
    for (auto& [queued, queuedRotation] : m_RotationQueue) {
        if (queued == joint) {
            queuedRotation = rotation;
            return;
        }
    }
    m_RotationQueue.emplace_back(joint, rotation);
}

void RotateCharacterJointBehaviour::LateUpdate() {
    if (m_RotationQueue.empty()) return;
    for (const auto& [joint, rotation] : m_RotationQueue) {
        if (joint) joint->SetRotation(rotation); // a joint destroyed since is skipped
    }
    m_RotationQueue.clear();
}
