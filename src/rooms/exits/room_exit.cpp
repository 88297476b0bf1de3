/*
 * Picks which look an exit piece shows in a room and turns the objects of its door on or off. A
 * room exit adds the variant controller when it awakes and passes its endcap on to it. The
 * controller gathers the variants in its own tree once, picks one, records it in the director
 * under that endcap, and shows the matching parts. That record outlives the piece's own choice, so
 * the next piece with the same endcap can avoid it.
 */
#include "rooms/exits/room_exit.h"

#include <algorithm>

#include "core/options/quor_debug_options.h"
#include "engine/base/containers.h"
#include "engine/base/random.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/exits/exit_variant_director.h"

void RoomExitVariantController::Awake() {
    RoomTriggerableAnimator::Awake();
    CollectVariants();
}

void RoomExitVariantController::CollectVariants() {
    // Both Awake and Initialize call this, so whichever runs first fills the lists and the later
    // call changes nothing.
    if (std::exchange(m_Collected, true)) return;
    // The controller lies on the object of the exit, so its own tree is the exit piece.
    GetSceneObject()->GetComponentsInChildren(false, m_Variants);
    for (const Ref<IEndcapVariant>& variant : m_Variants) {
        for (const Ref<SORoomEndcapVariant>& member : variant->Variants().Get()) {
            // Lists each variant once: parts that carry {A, B} and {B, C} give A, B, C. Initialize
            // counts this list, so a repeated variant must not pass for a second choice.
            if (member && std::ranges::find(m_AvaiableVariants, member) == m_AvaiableVariants.end())
                m_AvaiableVariants.push_back(member);
        }
    }
}

void RoomExitVariantController::Initialize(const Ref<SORoomEndcap>& endcap) {
    CollectVariants();
    if (m_AvaiableVariants.size() < 2) return;
    m_Variant = SelectVariant(endcap);
    // Has to follow the selection, which reads the previous record that this call replaces.
    Director::GetOrCreate<ExitVariantDirector>()->Set(endcap, m_Variant);
    // A part may serve several variants: with B chosen, parts {A, B} and {B, C} both show and a
    // part {C} hides.
    for (const Ref<IEndcapVariant>& variant : m_Variants)
        variant->SetVariantActive(variant->Variants().Contains(m_Variant));
}

Ref<SORoomEndcapVariant> RoomExitVariantController::SelectVariant(const Ref<SORoomEndcap>& endcap) {
    std::string wanted;
    if (QuorDebugOptions::BattleTestVariant.IsStringSet(wanted)) {
        for (const auto& variant : m_AvaiableVariants) {
            // A debug choice skips the rule against repeats; a name that the piece lacks falls
            // through to the random draw.
            if (variant->Name() == wanted) return variant;
        }
    }
    std::vector<Ref<SORoomEndcapVariant>> candidates = m_AvaiableVariants;
    // From A, B, C with B shown last, the draw is between A and C; with two variants they
    // alternate.
    if (const auto last = Director::GetOrCreate<ExitVariantDirector>()->Get(endcap)) std::erase(candidates, last);
    if (candidates.empty()) return nullptr;
    return At(candidates, engine::Random::Range(0, CountOf(candidates)));
}

void RoomExit::Awake() {
    m_VariantController = GetSceneObject()->AddComponent<RoomExitVariantController>();
}

// Needs Awake to have run, since that is where the controller is made.
void RoomExit::Initialize(const Ref<SORoomEndcap>& endcap) {
    m_VariantController->Initialize(endcap);
}

void RoomExitDoorLook::SetOpen(bool open) {
    m_Open = open;
    for (const Ref<engine::SceneObject>& shut : m_ShutObjects) {
        if (shut) shut->SetActive(!open);
    }
    // Runs second, so an object in both lists follows this one.
    for (const Ref<engine::SceneObject>& opened : m_OpenObjects) {
        if (opened) opened->SetActive(open);
    }
}

QUOR_REGISTER(RoomExitDoorLook) {
    QUOR_FIELDS(m_ShutObjects, m_OpenObjects);
}

QUOR_REGISTER(RoomEndcapVariant) {
    QUOR_FIELDS(m_Variants);
}

QUOR_REGISTER(RoomExitVariantController) {
    // Each room exit adds one to its piece.
    type.Mark(engine::MadeByCode{});
}

QUOR_REGISTER(RoomExit) {
    QUOR_FIELDS(m_DoorDimensions);
}
