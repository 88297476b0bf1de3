/*
 * Plays one chain at a time out of several act trees and sequences another when it ends. Requests
 * to play a node and sent params are stored, and a later update takes them in a fixed order:
 * re-sequencing, a node by id, a node by name, queued params, then the chain's own step. New
 * chains come in through `Replace`, which stops the one before. Updates that the chain foresees as
 * quiet are merely counted, and `CatchUp` hands them over before the chain is stepped, stopped or
 * given another speed.
 */
#include "act/runtime/act_sequence_controller.h"

#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/base/fetch_order.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

using Act::Node;
using Core::DebugUtil::Error;
using Core::DebugUtil::Warning;
using engine::Time;

ActSequenceController::ActSequenceController(const Ref<ActTree>& mainTree,
                                             const std::vector<Ref<ActTree>>& secondaryTrees,
                                             const Ref<IActSequenceControllerOwner>& owner, UpdateMode updateMode)
    : m_UpdateMode(updateMode), m_Owner(owner), m_SequenceOwner(Cast<IActSequenceOwner>(owner)) {
    m_NewParamsList.reserve(PARAMS_LIST_ROOM);
    for (const Ref<ActTree>& tree : secondaryTrees) m_AllTrees.push_back(New<ActTreeRT>(tree));
    // The main tree goes last, so the searches from the front try the secondary trees before it.
    m_AllTrees.push_back(New<ActTreeRT>(mainTree));
}

void ActSequenceController::Start(bool update) {
    // A node requested before the start takes precedence over the start node.
    if (m_NodeID == Node::INVALID_ID && m_ScriptedNode.empty()) TryRequestStartNode();
    const Ref<ActParams> defaultParams = m_Owner->CreateParams();
    // Runs over a copy, so that the list may change while a tree initialises.
    for (const Ref<ActTreeRT>& tree : std::vector(m_AllTrees)) tree->Initialize(defaultParams);
    if (update) ForceUpdate();
}

namespace {
/// The controller itself, then its chain's `LinesToFetch`.
constinit engine::FetchOrder<5> s_Order;
} // namespace

void ActSequenceController::Update() {
    const size_t turn = s_Order.Take(Time::FrameCount());
    UpdateChain();
    // A chain that was passed by is not read, and neither is it fetched by the next frame's update before this one.
    const bool read = m_Sequencer && m_QuietPassed == 0;
    const ActSequencer::FirstLines chain = read ? m_Sequencer->LinesToFetch() : ActSequencer::FirstLines{};
    s_Order.Note(turn, {this, chain.Sequencer, chain.Slots, chain.Child, chain.ChildSlots});
}

float ActSequenceController::FrameDeltaTime() const {
    return m_UpdateMode == UpdateMode::Realtime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

bool ActSequenceController::PassQuietUpdate(float deltaTime) {
    // Anything asked of the controller since, a frame left out, or another step, and the update is a full one.
    if (m_Resequence || m_NodeID != Node::INVALID_ID || m_HasScriptedNode || m_HasQueued) return false;
    // The forecast holds for consecutive frames and for steps of exactly this length. If
    // `QuietUpdates` gave 3 in frame 100, frames 101 to 103 are passed by, and frame 104 first
    // catches up on three steps and then takes its own.
    if (Time::FrameCount() != m_QuietFrame || deltaTime != m_QuietDelta) return false;
    --m_QuietAhead;
    ++m_QuietPassed;
    ++m_QuietFrame;
    return true;
}

void ActSequenceController::ForeseeQuietUpdates(float deltaTime) {
    // With a request pending the next update has work to do, so nothing is forecast.
    if (!m_Sequencer || m_Resequence || m_NodeID != Node::INVALID_ID || m_HasScriptedNode || m_HasQueued) return;
    const int quiet = m_Sequencer->QuietUpdates(deltaTime, MOST_QUIET_UPDATES);
    if (quiet <= 0) return;
    m_QuietAhead = static_cast<int16_t>(quiet);
    m_QuietDelta = deltaTime;
    m_QuietFrame = Time::FrameCount() + 1;
}

// Brings the chain up to date with the updates that were passed by, and drops what is left of the
// forecast. It has to run before anything that depends on the chain's time or changes how it runs.
void ActSequenceController::CatchUp() const {
    m_QuietAhead = 0;
    if (m_QuietPassed == 0) return;
    if (m_Sequencer) m_Sequencer->PassQuietUpdates(m_QuietDelta, m_QuietPassed);
    m_QuietPassed = 0;
}

void ActSequenceController::UpdateChain() {
    // `ForceUpdate` has already taken this step.
    if (std::exchange(m_UpdatedThisFrame, false)) return;
    if (m_QuietAhead > 0 && PassQuietUpdate(FrameDeltaTime())) return;
    CatchUp();
    // Returns before the requests below, which stay stored for the next update.
    if (std::exchange(m_Resequence, false)) return ReSequence();

    if (m_NodeID != Node::INVALID_ID) PlayScriptedNodeID();
    if (m_HasScriptedNode) PlayScriptedNode();
    // If the chain took the last of the queued params, this update ends here without a step.
    if (m_HasQueued && DeliverParams()) return;
    if (!m_Sequencer) return ReSequence();
    ActSequencer& chain = *m_Sequencer;

    const float deltaTime = FrameDeltaTime();
    // A chain without a master track has ended in its first, empty step.
    if (!chain.IsPlaying() || !chain.Update(deltaTime)) ReSequence();
    // Delivers what was sent during the step, and also what waited above because no chain was
    // playing and `ReSequence` has now started one.
    if (m_HasQueued) DeliverParams();
    ForeseeQuietUpdates(deltaTime);
}

void ActSequenceController::ForceUpdate() {
    Update();
    // Set after the update, which clears the flag and would have skipped itself had it been set
    // before.
    m_UpdatedThisFrame = true;
}

void ActSequenceController::Reset() {
    DropQueue();
    // Without a start node, the next update picks a chain afresh.
    if (!TryRequestStartNode()) m_Resequence = true;
}

void ActSequenceController::Stop() {
    // Comes first, so that the chain ends at its true time and not at that of its last full step.
    CatchUp();
    StopChain();
    DropQueue();
}

void ActSequenceController::SendParams(const Ref<ActParams>& params) {
    if (!params) [[unlikely]]
        return ReportNullParams();
    // The capacity limits nothing and only spaces out the warnings: at 8, the ninth params warn
    // and are still queued, and the next warning comes with the seventeenth.
    if (CountOf(m_NewParamsList) == m_ParamsCapacity) [[unlikely]] {
        WarnOfFullQueue();
        m_ParamsCapacity *= 2;
    }
    m_NewParamsList.push_back(params);
    m_HasQueued = true;
}

void ActSequenceController::ReportNullParams() const {
    Error(GetDebugName(), " ActSequenceController.SendParams() sent null params!");
}

void ActSequenceController::WarnOfFullQueue() const {
    // A crowd's hits fill a queue now and then, late in a long fight: the line is worded into a text that keeps its
    // room, so that saying so allocates nothing once it has been said at that length.
    static std::string line;
    line.clear();
    if (m_SequenceOwner.Get()) line += m_SequenceOwner->OwnerName();
    line += '.';
    line += GetMainRuntimTree()->GetName();
    line += " ActSequenceController.SendParams() ";
    engine::FormatArg(CountOf(m_NewParamsList)).AppendTo(line);
    line += " params recived this frame";
    // The queued types are listed outside release builds only.
    if (!Core::Util::IsRelease()) {
        for (const Ref<ActParams>& queued : m_NewParamsList) {
            if (!queued) continue;
            line += '\n';
            line += queued->TypeName();
        }
    }
    Core::DebugUtil::detail::WriteWarning(line);
}

void ActSequenceController::FilterParams(IActParamsFilter& filter) {
    for (size_t i = 0; i < m_NewParamsList.size(); ++i) {
        const Ref<ActParams> params = m_NewParamsList[i];
        if (filter.AllowParams(params) || !params) continue;
        params->Process();
        // The slot is emptied rather than erased, so the others keep their places; the loops over
        // the queue skip empty slots.
        m_NewParamsList.at(i) = nullptr;
    }
}

void ActSequenceController::PlayNode(std::string_view nodeName, const Ref<ActParams>& params) {
    // A pending node id beats a name: the name is refused, and the queue is left as it was.
    if (m_NodeID != Node::INVALID_ID) {
        return Warning(GetDebugName(), " ActSequenceController.PlayNode() Can't play ", nodeName, " node id ",
                       Concat(m_NodeID));
    }
    m_ScriptedNode = nodeName;
    // An empty name withdraws a pending request by name.
    m_HasScriptedNode = !m_ScriptedNode.empty();
    m_ScriptedParams = params;
    // Params sent before the request go, while those sent after it stay queued and reach the chain
    // it starts.
    DropQueue();
}

void ActSequenceController::PlayNode(int nodeID, const Ref<ActParams>& params) {
    // The id replaces a pending name along with its params, so the two requests are never pending
    // together.
    if (!m_ScriptedNode.empty()) {
        Warning(GetDebugName(), " ActSequenceController.PlayNodeID() Node id ", Concat(nodeID), " overrides node name ",
                m_ScriptedNode);
        m_ScriptedNode.clear();
        m_HasScriptedNode = false;
        m_ScriptedParams = nullptr;
    }
    m_NodeID = nodeID;
    m_NodeIDParams = params;
    DropQueue();
}

// Takes effect when a start node is next requested, by `Start` or `Reset`. An id beats a start
// name, and both setters write the same params, so the later call's params are used.
void ActSequenceController::SetStartNode(int id, const Ref<ActParams>& params) {
    m_StartNodeID = id;
    m_StartNodeParams = params;
}

void ActSequenceController::SetStartNodeName(std::string_view name, const Ref<ActParams>& params) {
    m_StartNode = name;
    m_StartNodeParams = params;
}

void ActSequenceController::AddTree(const Ref<ActTree>& tree) {
    const auto copy = New<ActTreeRT>(tree, m_Owner->CreateParams());
    // Goes in just before the main tree, which must stay last: A, Main becomes A, B, Main.
    m_AllTrees.insert(m_AllTrees.end() - 1, copy);
}

void ActSequenceController::SetSpeed(float speed) {
    m_Speed = speed;
    // The updates passed by ran at the old speed, so they are handed over before the new one is
    // set.
    CatchUp();
    if (m_Sequencer) m_Sequencer->SetTimeScale(speed);
}

std::string ActSequenceController::GetDebugName() const {
    return Concat(m_SequenceOwner.Get() ? m_SequenceOwner->OwnerName() : "", ".", GetMainRuntimTree()->GetName());
}

bool ActSequenceController::TryRequestStartNode() {
    if (m_StartNodeID != Node::INVALID_ID) {
        PlayNode(m_StartNodeID, m_StartNodeParams);
    } else if (!m_StartNode.empty()) {
        PlayNode(m_StartNode, m_StartNodeParams);
    } else {
        return false;
    }
    return true;
}

void ActSequenceController::PlayScriptedNodeID() {
    // Taken out before anything plays, so that a request made meanwhile is kept for the next
    // update.
    const int nodeID = std::exchange(m_NodeID, Node::INVALID_ID);
    const Ref<ActParams> given = std::exchange(m_NodeIDParams, nullptr);
    // An id is looked up in the main tree alone, while a name is tried in all of them. If it
    // fails, the current chain plays on.
    const Ref<ActSequencer> chain = ActSequencer::TryCreateAndSequenceWithNodeID(
        GetMainRuntimTree(), given ? given : m_Owner->CreateParams(), m_SequenceOwner, nodeID, m_Speed);
    if (chain) [[likely]]
        return Replace(chain, true);
    ReportNoNode(nodeID);
}

void ActSequenceController::ReportNoNode(int nodeID) const {
    Warning(GetDebugName(), " ActSequenceController.PlayScriptedNodeID() Node ID ", Concat(nodeID), " FAILED ",
            SequencerToString());
}

void ActSequenceController::PlayScriptedNode() {
    const std::string name = std::exchange(m_ScriptedNode, {});
    m_HasScriptedNode = false;
    const Ref<ActParams> given = std::exchange(m_ScriptedParams, nullptr);
    // A node that is already playing isn't restarted, and the params given for it are dropped.
    if (!IsPlaying(name)) TryPlayAnyTree(given ? given : m_Owner->CreateParams(), name);
}

bool ActSequenceController::DeliverParams() {
    // Without a playing chain the queue is kept for a later delivery.
    if (!m_Sequencer || !m_Sequencer->IsPlaying()) return false;
    bool lastWasTaken = false;
    // Goes by index, as params may be sent, or the queue dropped, while one is delivered.
    for (size_t i = 0; i < m_NewParamsList.size() && m_Sequencer; ++i) {
        // Emptying the slot keeps `DropQueue` from processing params that were delivered.
        const Ref<ActParams> params = std::exchange(m_NewParamsList[i], nullptr);
        if (!params) continue;
        lastWasTaken = m_Sequencer->NewParams(params);
        // If another tree takes them, the result is still false, so `UpdateChain` goes on to step
        // the new chain in the same update.
        if (!lastWasTaken) OfferToOtherTrees(params);
    }
    DropQueue();
    return lastWasTaken;
}

void ActSequenceController::OfferToOtherTrees(const Ref<ActParams>& params) {
    // The playing copy is passed over by its identity, which reads neither it nor its source: an owner with one tree
    // looks at no tree at all.
    const Ref<ActTreeRT>& playingCopy = m_Sequencer->GetTree();
    Ref<ActTree> playing;
    bool playingRead = false;
    for (size_t i = 0; i < m_AllTrees.size(); ++i) {
        if (m_AllTrees[i] == playingCopy) continue;
        if (!std::exchange(playingRead, true)) playing = playingCopy->GetSourceTree();
        const Ref<ActTreeRT> tree = m_AllTrees[i];
        // Another copy of the playing asset is passed over as well.
        if (tree->GetSourceTree() == playing) continue;
        // An earlier attempt has already been made with these params, so each tree gets them
        // reset.
        params->Reset();
        if (const auto chain = ActSequencer::TryCreateAndSequence(tree, params, m_SequenceOwner, 1)) {
            return Replace(chain, false);
        }
    }
}

void ActSequenceController::ReSequence() {
    // The old chain stops before the new params are made and the trees are tried. If none of them
    // plays, no chain is left and the next update tries again.
    StopChain();
    if (!TryPlayAnyTree(m_Owner->CreateParams(), {})) [[unlikely]]
        ReportNoSequence();
}

void ActSequenceController::ReportNoSequence() const {
    Error(GetDebugName(), " ActSequenceController.ReSequence() Failed to re-sequence anything! ",
          Concat(static_cast<float>(Time::Elapsed())));
}

bool ActSequenceController::TryPlayAnyTree(const Ref<ActParams>& params, std::string_view nodeName) {
    for (size_t i = 0; i < m_AllTrees.size(); ++i) {
        const Ref<ActTreeRT> tree = m_AllTrees[i];
        params->Reset();
        const auto chain =
            ActSequencer::TryCreateAndSequenceWithNodeName(tree, params, m_SequenceOwner, nodeName, m_Speed);
        // The first tree that yields a chain wins, and later ones aren't tried.
        if (!chain) continue;
        Replace(chain, true);
        return true;
    }
    return false;
}

void ActSequenceController::Replace(const Ref<ActSequencer>& chain, bool takeEmptyStep) {
    StopChain();
    m_Sequencer = chain;
    chain->Play();
    // The empty step runs the new chain once without moving its time. `Play` may already have
    // ended it, hence the check.
    if (takeEmptyStep && chain->IsPlaying()) chain->Update(0);
}

void ActSequenceController::StopChain() {
    // The member is cleared before the chain stops, so that code run by its ending sees no current
    // chain and can't dispose it twice.
    if (m_Sequencer) std::exchange(m_Sequencer, nullptr)->StopAndDispose();
}

void ActSequenceController::DropQueue() {
    for (const Ref<ActParams>& params : m_NewParamsList) {
        // Params that no chain received are still processed before they go.
        if (params) params->Process();
    }
    m_NewParamsList.clear();
    m_HasQueued = false;
}

QUOR_ENUM(ActSequenceController::UpdateMode, GameTime, Realtime);
