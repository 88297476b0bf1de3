/*
 * Runs a sliding-pillar puzzle from its saved ids to the push of a unit. The network turns the ids
 * of its layout entry into a pillar and an ordered node chain, then hands itself to both: the
 * pillar cuts the chain into segments, and the button nodes remember the pillar. A unit's
 * controller hit reaches the pillar through PushPillarBehaviour, which makes it slide along one
 * segment, while its own Update pulls it back onto the track. Buttons poll the pillar's distance
 * and start or stop its animation. The visible track is built separately from the skin and has no
 * part in the movement.
 */
#include "rooms/puzzles/room_item_pushable.h"

#include <algorithm>
#include <limits>

#include "act/variables/act_var_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "core/util/vector_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "rooms/puzzles/room_item_symbol_director.h"
#include "rooms/skins/room_item_skin.h"

namespace Rooms {

namespace {

/// A turn that looks along the direction, or none for a zero direction.
Quaternion LookAlong(Vector3 direction) {
    // The quaternion takes w first, so {1, 0, 0, 0} is no turn. Two nodes at one spot end up here.
    return Core::Util::IsVectorZero(direction) ? Quaternion{1, 0, 0, 0} : engine::LookRotation(direction);
}

// Returns the direction normalized on the ground plane and puts the distance it had before into
// `length`.
Vector3 FlatDirection(Vector3 from, Vector3 to, float& length) {
    Vector3 direction = to - from;
    length = Core::Util::NormalizeXZ(direction);
    return direction;
}

} // namespace

// Node button.

void RoomItemPushableNodeButton::SetNetwork(RoomItemPushableNodeNetwork& network) {
    m_Pillar = network.Pillar();
}

void RoomItemPushableNodeButton::SetSwitch(bool on) {
    // Update calls this every frame, so without the check the animation would be started or
    // stopped anew each time.
    if (on == m_Switch) return;
    m_Switch = on;
    if (on) {
        m_AnimatorController.OnStart();
    } else {
        m_AnimatorController.OnStop();
    }
}

void RoomItemPushableNodeButton::OnInternalSetupAndSkinningComplete() {
    RoomItemPushableNode::OnInternalSetupAndSkinningComplete();
    m_AnimatorController.OnInitialize(*GetSceneObject());
    m_AnimatorController.OnStop();
}

void RoomItemPushableNodeButton::OnSkinChanged() {
    if (m_CurrentSkin) AttachArt(m_CurrentSkin->m_PressPlateArt, false);
}

// Compares squared distances on the ground plane: with the threshold of 0.2 the pillar must be
// nearer than 0.2, that is below 0.04 squared. Without a pillar the button goes off.
void RoomItemPushableNodeButton::Update() {
    bool on = false;
    if (m_Pillar) {
        const float distance =
            Core::Util::SqrDistanceXZ(GetTransform()->Position(), m_Pillar->GetTransform()->Position());
        on = distance < m_SwitchThreshold * m_SwitchThreshold;
        // The pillar is told only when it comes onto or leaves this button. If every button that
        // is off called StopAnimation each frame, it would cancel the animation that another
        // button had started.
        if (on != m_PillarOn) {
            m_PillarOn = on;
            if (on) {
                m_Pillar->StartAnimation();
            } else {
                m_Pillar->StopAnimation();
            }
        }
    }
    SetSwitch(on);
}

// Network.

const Ref<RoomItemPushableNode>& RoomItemPushableNodeNetwork::operator[](int index) const {
    return At(m_RuntimeLinks, index);
}

// Takes over the ids only; OnRoomSetup looks up the items behind them. Without a matching layout
// entry both references stay as they are.
void RoomItemPushableNodeNetwork::OnInitialize() {
    RoomItem::OnInitialize();
    const auto entry = Cast<RoomItemPushableNodeDataRef>(m_Data);
    if (!entry) return;
    m_PushablePillar.FillFromID(entry->PillarID());
    m_LinkedNodes.FillFromIDs(entry->LinkIDs());
}

// Both runtime fields must be filled before the SetNetwork calls, because the pillar reads Count
// and the nodes from this network, and a button reads Pillar.
void RoomItemPushableNodeNetwork::OnRoomSetup() {
    RoomItem::OnRoomSetup();
    m_RuntimeLinks = m_LinkedNodes.Items();
    m_RuntimePillar = m_PushablePillar.Item();
    if (m_RuntimePillar) m_RuntimePillar->SetNetwork(*this);
    for (const Ref<RoomItemPushableNode>& node : m_RuntimeLinks) {
        if (node) node->SetNetwork(*this);
    }
}

void RoomItemPushableNodeNetwork::OnRoomPre() {
    RoomItem::OnRoomPre();
    RoomItemSymbolDirector::Register(*this);
}

void RoomItemPushableNodeNetwork::OnSkinChanged() {
    // The old pieces go first, or a second skin would lay its track over the first one's.
    DestroyTrack();
    // Asks the id list itself, so the track does not depend on OnRoomSetup having filled
    // m_RuntimeLinks.
    const std::vector<Ref<RoomItemPushableNode>> nodes = m_LinkedNodes.Items();
    BuildTrack(nodes);
}

void RoomItemPushableNodeNetwork::DestroyTrack() {
    for (const Ref<engine::SceneObject>& piece : m_TrackObjects) {
        if (piece) DestroyImmediate(piece);
    }
    m_TrackObjects.clear();
}

void RoomItemPushableNodeNetwork::AddPiece(const Ref<engine::SceneObject>& prefab, Vector3 position,
                                           Quaternion rotation) {
    // A skin without this piece leaves a gap in the track; the other pieces are still laid.
    if (!prefab) return;
    const auto piece = Instantiate(prefab, GetTransform());
    piece->GetTransform()->SetPositionAndRotation(position, rotation);
    m_TrackObjects.push_back(piece);
}

// Walks the nodes once, laying the piece of each node and then the straights up to the next. For
// nodes at (0, 0, 0), (3, 0, 0) and (3, 0, 2) it lays an end at the first, straights at x = 1 and
// x = 2, a corner at the second, a straight at z = 1 and an end at the third.
void RoomItemPushableNodeNetwork::BuildTrack(const std::vector<Ref<RoomItemPushableNode>>& nodes) {
    const int count = static_cast<int>(nodes.size());
    // A single node makes no segment, and so no track either.
    if (count < 2 || !m_CurrentSkin) return;
    const SORoomItemSkin& skin = *m_CurrentSkin;
    for (int i = 0; i < count; ++i) {
        const Vector3 current = nodes[static_cast<size_t>(i)]->GetTransform()->Position();
        // The last node has no next one, so its facing comes from the node before it, and no
        // straights follow.
        if (i == count - 1) {
            const Vector3 previous = nodes[static_cast<size_t>(i - 1)]->GetTransform()->Position();
            AddPiece(skin.m_PushTrackEnd, current, LookAlong(current - previous));
            continue;
        }
        float length = 0;
        const Vector3 direction =
            FlatDirection(current, nodes[static_cast<size_t>(i + 1)]->GetTransform()->Position(), length);
        const Quaternion look = LookAlong(direction);
        if (i == 0) {
            // Turned by half a circle so that it faces away from the track, as the end piece at
            // the last node does.
            AddPiece(skin.m_PushTrackEnd, current, look * engine::Euler(0, 180, 0));
        } else {
            float ignored = 0;
            const Vector3 back =
                FlatDirection(current, nodes[static_cast<size_t>(i - 1)]->GetTransform()->Position(), ignored);
            // Both vectors are flat and of length one, so this is the sine of the angle between
            // the ways to the next and the previous node. A straight run gives 0; values within
            // 0.1, about 6 degrees, still count as straight. In the example above the way on is
            // (0, 0, 1) and the way back (-1, 0, 0), which gives -1 and the corner turned by 180.
            const float turn = engine::Cross(direction, back).y;
            if (turn > 0.1f) {
                AddPiece(skin.m_PushTrackCorner, current, look * engine::Euler(0, 270, 0));
            } else if (turn < -0.1f) {
                AddPiece(skin.m_PushTrackCorner, current, look * engine::Euler(0, 180, 0));
            } else {
                AddPiece(skin.m_PushTrackStraight, current, look);
            }
        }
        // Counting starts at 1 and stops before the rounded length, so no straight lands on either
        // node's own piece. A length of 2.6 rounds to 3 and gives pieces at 1 and 2; a length of
        // 1.4 gives none.
        const int fillers = engine::RoundToInt(static_cast<double>(length));
        for (int step = 1; step < fillers; ++step)
            AddPiece(skin.m_PushTrackStraight, current + static_cast<float>(step) * direction, look);
    }
}

// Pillar.

RoomItemPushablePillar::Segment::Segment(const Ref<RoomItemPushableNode>& n1, const Ref<RoomItemPushableNode>& n2)
    : N1(n1), N2(n2), Dir(P2() - P1()) {
    // Dir still holds the full way from P1 to P2 here; Normalize shortens it in place and returns
    // the length. The initializer calls P1 and P2, so N1 and N2 must stay declared before Dir, as
    // members are initialized in that order.
    Distance = Core::Util::Normalize(Dir);
}

void RoomItemPushablePillar::OnRoomSetup() {
    RoomItem::OnRoomSetup();
    m_Controller = GetSceneObject()->AddComponent<engine::CharacterController>();
    const float height = 3;
    const float radius = 0.25f;
    m_Controller->SetHeight(height);
    m_Controller->SetRadius(radius);
    // Half the height, 1.5, puts the foot of the capsule at the pillar's origin. The radius would
    // win only for a height below twice the radius.
    m_Controller->SetCenter({0, std::max(height * 0.5f, radius), 0});
}

void RoomItemPushablePillar::OnInternalSetupAndSkinningComplete() {
    RoomItem::OnInternalSetupAndSkinningComplete();
    m_AnimatorController.OnInitialize(*GetSceneObject());
    m_AnimatorController.OnStop();
}

void RoomItemPushablePillar::OnSkinChanged() {
    if (m_CurrentSkin) AttachArt(m_CurrentSkin->m_PushablePillarArt, false);
}

// Makes one segment for each pair of neighbours, so four nodes give three; with fewer than two
// nodes the pillar has no track and does not move. It appends, so a second call would add the same
// segments again.
void RoomItemPushablePillar::SetNetwork(RoomItemPushableNodeNetwork& network) {
    for (int i = 1; i < network.Count(); ++i) m_Segments.emplace_back(network[i - 1], network[i]);
}

const RoomItemPushablePillar::Segment* RoomItemPushablePillar::ChooseSegment(Vector3 normal) const {
    const Vector3 position = GetTransform()->Position();
    const Segment* chosen = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Segment& segment : m_Segments) {
        const float along = engine::Dot(segment.Dir, position - segment.P1());
        if (along < -0.25f || along > segment.Distance + 0.25f) continue;
        const Vector3 onTrack = segment.P1() + along * segment.Dir;
        if (Core::Util::SqrDistanceXZ(onTrack, position) > 0.0625f) continue;
        if (std::abs(engine::Dot(normal, segment.Dir)) < PUSH_ALIGNMENT) continue;
        const float distance = Core::Util::DistanceXZ(onTrack, position);
        if (distance <= best) {
            chosen = &segment;
            best = distance;
        }
    }
    return chosen;
}

void RoomItemPushablePillar::Push(CombatUnit& pusher, const engine::ControllerColliderHit&) {
    const Vector3 position = GetTransform()->Position();
    // Points from the pillar to the pusher, so a positive product with Dir means that the pusher
    // stands on the P2 side and the pillar goes towards P1.
    Vector3 normal = pusher.GetTransform()->Position() - position;
    Core::Util::NormalizeXZ(normal);
    const Segment* segment = ChooseSegment(normal);
    if (!segment) return;
    const float alignment = engine::Dot(normal, segment->Dir);
    if (std::abs(alignment) < PUSH_ALIGNMENT) return;
    // Away from the pusher, and never past the end of the segment that lies that way.
    const bool towardsStart = alignment > 0;
    const Vector3 moveDir = towardsStart ? -segment->Dir : segment->Dir;
    // The end that the pillar moves away from. Measured from there, `reach` grows with the motion
    // and may go up to Distance, whichever way the pillar slides.
    const Vector3 reference = towardsStart ? segment->P2() : segment->P1();
    // The last factor slows a slanted push: with a move speed of 4, a share of 0.5 and a frame of
    // 0.02 seconds, a unit facing along the track moves the pillar by 0.04, one facing 60 degrees
    // off by 0.02.
    float travel = engine::Time::DeltaTime() * m_PercentPlayerSpeed *
                   pusher.Stats()->GetFloat(CoreUnitStat::MoveSpeed) *
                   engine::Dot(moveDir, pusher.GetTransform()->Forward());
    const float reach = engine::Dot(moveDir, position + moveDir * travel - reference);
    // On a segment of length 3, a pillar at 2.9 with a travel of 0.2 reaches 3.1, so the travel is
    // cut to 0.1. For a pillar already past the end the travel can turn negative, which brings it
    // back.
    if (reach > segment->Distance) travel -= reach - segment->Distance;
    Move(moveDir * travel);
}

// Finds the closest point on the whole track and moves there. The clamp keeps that point between
// the nodes: a pillar at 3.2 along a segment of length 3 is drawn to 3.
void RoomItemPushablePillar::Update() {
    const Vector3 position = GetTransform()->Position();
    const Segment* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    Vector3 target{0.0f};
    for (const Segment& segment : m_Segments) {
        const float along = std::clamp(engine::Dot(segment.Dir, position - segment.P1()), 0.0f, segment.Distance);
        const Vector3 onTrack = segment.P1() + along * segment.Dir;
        const float distance = Core::Util::SqrDistanceXZ(position, onTrack);
        if (distance < best) {
            nearest = &segment;
            best = distance;
            target = onTrack;
        }
    }
    // `best` is a squared ground distance, so a mere difference in height starts no correction;
    // once one starts, its motion includes the height too.
    if (nearest && best > Core::Util::EPSILON) Move(target - position);
}

void RoomItemPushablePillar::Move(Vector3 motion) {
    // The controller is added in OnRoomSetup; until then motion is dropped.
    if (m_Controller) m_Controller->Move(motion);
}

} // namespace Rooms

// Keeps the order of the links, which later decides which nodes are joined by a segment.
void RoomItemPushableNodeDataRef::EditorSetLinks(const Rooms::RoomItemPushablePillarRef& pillar,
                                                 const Rooms::RoomItemPushableNodeRefList& links) {
    m_PillarID = pillar.ToID();
    m_LinkIDs = links.ToIDs();
}

void PushPillarBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = Ref<CombatUnit>(&unit);
    // May be null: the unit can still push, but no act variable is set.
    m_Vars = unit.GetSceneObject()->GetComponent<ActVarBehaviour>();
}

void PushPillarBehaviour::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (!m_Unit || !hit.Collider) return;
    // The collider that was hit may belong to a child object of the pillar, so the search goes up
    // its parents.
    const auto pillar = hit.Collider->GetComponentInParent<Rooms::RoomItemPushablePillar>();
    if (!pillar) return;
    pillar->Push(*m_Unit, hit);
    // Runs on each hit of a pillar, even if Push found no fitting segment and nothing moved.
    if (m_Vars && m_PushingActVar) m_Vars->StartTimer(m_PushingActVar);
}

QUOR_REGISTER(Rooms::RoomItemPushableNode) {}

QUOR_REGISTER(Rooms::RoomItemPushableNodeButton) {
    QUOR_FIELDS(m_SwitchThreshold, m_AnimatorController, m_Pillar, m_Switch, m_PillarOn);
}

QUOR_REGISTER(Rooms::RoomItemPushablePillarRef) {
    QUOR_FIELDS(m_Item);
}

QUOR_REGISTER(Rooms::RoomItemPushableNodeRefList) {
    QUOR_FIELDS(m_Items);
}

QUOR_REGISTER(Rooms::RoomItemPushableNodeNetwork) {
    QUOR_FIELDS(m_PushablePillar, m_LinkedNodes, m_RuntimeLinks, m_RuntimePillar, m_TrackObjects);
}

QUOR_REGISTER(Rooms::RoomItemPushablePillar::Segment) {
    QUOR_FIELDS(N1, N2, Dir, Distance);
}

QUOR_REGISTER(Rooms::RoomItemPushablePillar) {
    QUOR_FIELDS(m_PercentPlayerSpeed, m_AnimatorController, m_Segments, m_Controller);
}

QUOR_REGISTER(RoomItemPushableNodeDataRef) {
    QUOR_FIELDS(m_LinkIDs, m_PillarID);
}

QUOR_REGISTER(PushPillarBehaviour) {
    QUOR_FIELDS(m_PushingActVar, m_Unit, m_Vars);
}
