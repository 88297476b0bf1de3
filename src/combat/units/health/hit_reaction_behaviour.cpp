/*
 * Judges the hits that land on a unit and plays their effects. ComputeResult settles the outcome,
 * applies the effects and tells the receivers; PlayHitFX and ConfirmHit run the effect trees, and
 * only PlayHitFX moves the hit point to the hit it is given. Trees run one after another inside
 * the call and share the hit point and one params object, which is why the params are reset
 * between them. OnInitializeUnit must come first, as it sets up the unit, the point and the
 * runtime trees.
 */
#include "combat/units/health/hit_reaction_behaviour.h"

#include "act/graph/act_tree.h"
#include "act/runtime/act_tree_rt.h"
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

QUOR_REGISTER(HitFXTree) {}

QUOR_REGISTER(HitReactionBehaviour) {
    QUOR_FIELDS(m_HitLocator, m_HitFXTrees);
}

namespace {

int PriorityOf(const SOHit& info) {
    // A hit without a type counts as priority 0.
    return info.HitType() ? info.HitType()->InterruptPriority().Value() : 0;
}

} // namespace

void HitReactionBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    m_OwnHitPoint = !m_HitLocator;
    m_HitPointBehind = false;
    if (m_HitLocator) {
        m_HitTransform = m_HitLocator->GetLocator(unit);
    } else {
        // Without a locator the hit point is a transform of its own under the motion root.
        const Ref<engine::Transform> point =
            engine::SceneObject::Create("HitPoint", unit.GetRootTransform())->GetTransform();
        // Wrapped like a locator's result, so that the code below treats both cases alike.
        m_HitTransform = New<LocatorTransform>(nullptr, point);
    }
    m_HitPoint = m_HitTransform->TopLevelTransform();
    // A point that came from a locator is moved under the motion root as well.
    m_HitPoint->SetParent(unit.GetRootTransform(), true);
    // Emptied first, so that initializing again does not run each tree twice.
    m_RuntTimeHitFXTrees.clear();
    for (const Ref<ActTree>& tree : m_HitFXTrees) {
        if (tree)
            m_RuntTimeHitFXTrees.push_back(New<ActTreeRT>(tree, New<UnitParams>(GetSceneObject(), &unit, nullptr)));
    }
}

bool HitReactionBehaviour::AllowHit(const SOBlock& interruptPriority) const {
    return m_IgnoreHits.Allowed(interruptPriority.Value());
}

bool HitReactionBehaviour::AllowInterrupt(const SOBlock& interruptPriority) const {
    return m_IgnoreInterrupts.Allowed(interruptPriority.Value());
}

void HitReactionBehaviour::AddIgnoreHit(int handle, const SOBlock& interruptPriority) {
    m_IgnoreHits.Add(handle, interruptPriority.Value());
}

void HitReactionBehaviour::AddIgnoreInterrupt(int handle, const SOBlock& interruptPriority) {
    m_IgnoreInterrupts.Add(handle, interruptPriority.Value());
}

bool HitReactionBehaviour::WillMiss(const SOHit& info) const {
    // The same test that makes ComputeResult answer Immune. A dodge is not foretold, as its roll
    // is made only there.
    return info.IsHostile() && !m_IgnoreHits.Allowed(PriorityOf(info));
}

void HitReactionBehaviour::ComputeResult(HitInstance& hit) {
    const SOHit& info = *hit.Info();
    if (info.IsHostile()) {
        const int priority = PriorityOf(info);
        // Immune and dodged hits leave before ApplyEffects, so they have no effects and no
        // receiver hears of them. Immunity is asked first, and a refused hit makes no dodge roll.
        if (!m_IgnoreHits.Allowed(priority)) return hit.AddResult(HitResult::Immune);
        // With a dodge of 0.25, a roll of 0.1 dodges and a roll of 0.6 does not.
        if (engine::Random::Value() < m_Unit->Stats()->GetFloat(CoreUnitStat::Dodge)) {
            return hit.AddResult(HitResult::Dodged);
        }
        hit.AddResult(HitResult::Hit);
        // Scratch is added to Hit and does not replace it: the effects still apply when the
        // priority may not interrupt.
        if (!m_IgnoreInterrupts.Allowed(priority)) hit.AddResult(HitResult::Scratch);
    } else {
        // A hit that is not hostile lands without asking the ignore lists or the dodge stat.
        hit.AddResult(HitResult::Hit);
    }
    // Comes before the receivers, so that they are told of a hit whose effects have been applied.
    hit.ApplyEffects();
    const auto shared = m_Unit->SharedComponentsOf<IHitReciever>();
    for (const Ref<IHitReciever>& receiver : *shared) {
        if (receiver.Get()) receiver->OnHit(hit);
    }
    // Most takers run no process that listens, and then no list is leased for them.
    const Ref<Processor>& processor = m_Unit->Processor();
    if (!processor->HasActiveProcess<IHitReciever>()) return;
    ListPool<Ref<IHitReciever>>::Lease receivers;
    // The receivers are gathered before the first is called, so the loop walks a list of its own
    // while they react.
    processor->GetActiveProcesses(*receivers);
    for (const Ref<IHitReciever>& receiver : *receivers) receiver->OnHit(hit);
}

bool HitReactionBehaviour::RunsTrees(const HitInstance& hit) const {
    return !m_RuntTimeHitFXTrees.empty() || hit.Info()->HitTree();
}

void HitReactionBehaviour::PlacePoint(const HitLocation& location) {
    // Turns the point to look along the hit's normal.
    m_HitPoint->SetPositionAndRotation(location.Origin, engine::LookRotation(location.Normal, engine::Axis::Up));
    m_HitPointBehind = false;
}

void HitReactionBehaviour::PlayHitFX(HitInstance& hit) {
    // The point that the behaviour made for itself is read only by the trees and by what hangs below it: while
    // neither will, placing it (about 700 instructions a hit) is put off until the next hit that runs a tree.
    if (m_OwnHitPoint && !RunsTrees(hit) && m_HitPoint->ChildCount() == 0) {
        m_HitPointBehind = true;
        // Kept by value, and only for the latest such hit; a later one replaces it.
        m_BehindLocation = hit.GetHitLocation();
        return;
    }
    PlacePoint(hit.GetHitLocation());
    RunTrees(hit);
}

const Ref<HitParams>& HitReactionBehaviour::ParamsOf(const HitInstance& hit) {
    // Kept apart from m_HitParams, which RunTrees refills for each hit with a tree: these may
    // still be held by the unit's act trees.
    return HitParams::Reuse(m_SentParams, *m_Unit, hit);
}

void HitReactionBehaviour::ConfirmHit(HitInstance& hit) {
    // A point left behind by a hit that ran no tree is placed where that hit landed before the trees read it.
    if (m_HitPointBehind && RunsTrees(hit)) PlacePoint(m_BehindLocation);
    RunTrees(hit);
}

void HitReactionBehaviour::RunTrees(HitInstance& hit) {
    // Most hits on most units have no tree to run, and then their parameters are not filled either.
    const Ref<ActTree>& hitTree = hit.Info()->HitTree();
    if (m_RuntTimeHitFXTrees.empty() && !hitTree) return;
    if (!m_HitParams) {
        m_HitParams = New<HitParams>(*m_Unit, hit);
    } else {
        // One params object serves hit after hit, which works because each tree has been stopped
        // before RunTrees goes on.
        m_HitParams->Initialize(hit);
    }
    for (const Ref<ActTreeRT>& tree : m_RuntTimeHitFXTrees) {
        RunToEnd(tree);
        m_HitParams->Reset();
    }
    if (!hitTree) return;
    // The hit's own tree is built on its first landing on this unit and kept by hit info, so later
    // hits of the same kind reuse it.
    Ref<ActTreeRT>* tree = FindValue(m_RunTimeHitFXTrees, hit.Info());
    if (!tree) {
        tree =
            &m_RunTimeHitFXTrees
                 .try_emplace(hit.Info(), New<ActTreeRT>(hitTree, New<UnitParams>(GetSceneObject(), m_Unit, nullptr)))
                 .first.value();
    }
    RunToEnd(*tree);
    m_HitParams->Reset();
}

void HitReactionBehaviour::RunToEnd(const Ref<ActTreeRT>& tree) {
    const Ref<ActSequencer> sequencer = ActSequencer::TryCreateAndSequence(tree, m_HitParams, this, 1);
    if (!sequencer) return;
    sequencer->Play();
    int updates = 0;
    // Each pass advances the tree by a whole frame's time. At 0.02 seconds a frame, the 21 updates
    // cover 0.42 seconds, and a tree that needs longer is cut off.
    while (sequencer->IsPlaying() && updates < MAX_TREE_UPDATES) {
        sequencer->Update(engine::Time::DeltaTime());
        ++updates;
    }
    if (sequencer->IsPlaying()) {
        Core::DebugUtil::DevException(Concat(Name(), " HitReactionBehaviour.UpdateHitReactionTree() Hit tree ",
                                             sequencer->ToString(), "is in an infinite loop!"));
    }
    // Reached by finished and cut-off trees alike, so no sequencer outlives the call.
    sequencer->StopAndDispose();
}
