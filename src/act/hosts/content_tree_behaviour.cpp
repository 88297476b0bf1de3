/*
 * Keeps one runtime tree per content source and starts chains from them for other trees to play.
 * `ContentNodeTrack` asks the object's host for a chain, then plays, steps and stops it itself;
 * the host merely remembers a handle, so that `RemoveTree` can stop chains whose tree goes away.
 * Handles may therefore turn invalid at any time and are checked before use.
 */
#include "act/hosts/content_tree_behaviour.h"

#include "act/hosts/shared_components.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

using Core::DebugUtil::Error;

Ref<ContentTreeBehaviour> ContentTreeBehaviour::Find(engine::SceneObject& object) {
    return SharedComponents::Get<ContentTreeBehaviour>(object);
}

Ref<ContentTreeBehaviour> ContentTreeBehaviour::Of(engine::SceneObject& object) {
    return SharedComponents::GetOrAdd<ContentTreeBehaviour>(object);
}

void ContentTreeBehaviour::Add(engine::SceneObject& object, const Ref<SOContentSource>& source,
                               const Ref<ActTree>& tree) {
    Of(object)->AddTree(source, tree);
}

// Uses `Find` rather than `Of`, so that removing content from an object without a host doesn't add
// one.
void ContentTreeBehaviour::Remove(engine::SceneObject& object, const Ref<SOContentSource>& source) {
    if (const Ref<ContentTreeBehaviour> host = Find(object)) host->RemoveTree(source);
}

// The first tree of a source stays: a second one is reported and ignored until `RemoveTree` has
// freed the key.
void ContentTreeBehaviour::AddTree(const Ref<SOContentSource>& source, const Ref<ActTree>& tree) {
    if (m_ContentTrees.contains(source)) {
        return Error(Name(), " ContentTreeBehaviour.AddTree() Content ", source->Name(), " already has a tree");
    }
    m_ContentTrees.emplace(source, New<ActTreeRT>(tree, CreateParams()));
}

void ContentTreeBehaviour::RemoveTree(const Ref<SOContentSource>& source) {
    if (!m_ContentTrees.contains(source)) return;
    // The asset is read before the entry is erased, as the chains below are matched by it. A chain
    // started under another source from the same asset is stopped too.
    const Ref<ActTree> asset = m_ContentTrees.at(source)->GetSourceTree();
    m_ContentTrees.erase(source);
    // Runs over a copy, so that the list may change while a chain stops.
    for (const PooledHandle<ActSequencer>& chain : std::vector(m_Sequencer)) {
        if (chain.IsValid() && chain->GetTree()->GetSourceTree() == asset) chain->StopAndDispose();
    }
}

bool ContentTreeBehaviour::ContainsContent(const Ref<SOContentSource>& source, const Ref<SOContentNode>& node) const {
    const Ref<ActTreeRT>* tree = FindValue(m_ContentTrees, source);
    return tree && (!node || (*tree)->GetNode(node->Name()));
}

Ref<ActSequencer> ContentTreeBehaviour::TrySequence(const Ref<SOContentSource>& source, const Ref<SOContentNode>& node,
                                                    const Ref<ActParams>& sourceParams) {
    if (!source || !node) return nullptr;
    if (!m_ContentTrees.contains(source)) {
        Error(Name(), " ContentTreeBehaviour.Play() Content source ", source->Name(), " doesn't exist");
        return nullptr;
    }
    const Ref<ActTreeRT> tree = m_ContentTrees.at(source);
    // The caller's params are copied, so the chain works on its own and leaves the caller's as
    // they were.
    const Ref<ActParams> params = sourceParams ? sourceParams->Copy() : CreateParams();
    const auto chain = ActSequencer::TryCreateAndSequenceWithNodeName(tree, params, this, node->Name(), Speed());
    if (chain) {
        m_Sequencer.emplace_back(chain);
    } else {
        Error(Name(), " ContentTreeBehaviour.Play() Content node ", node->Name(), " couldn't play");
    }
    return chain;
}

std::vector<Ref<ActSequencer>> ContentTreeBehaviour::Sequencers() const {
    std::vector<Ref<ActSequencer>> chains;
    for (const PooledHandle<ActSequencer>& chain : m_Sequencer) {
        if (chain.IsValid()) chains.push_back(chain.Instance());
    }
    return chains;
}

void ContentTreeBehaviour::Update() {
    // Only tidies the list: the chains are stepped by whoever asked for them.
    std::erase_if(m_Sequencer, [](const auto& chain) { return !chain.IsValid() || !chain->IsPlaying(); });
}

bool ContentNodeTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!GOTrack::OnInitialize(defaultParams)) return false;
    if (!m_ContentTree || !m_ContentNode) {
        Error("ContentTreeTrack.TryStart() ", m_Node->GetName(), m_ContentTree ? " node is null" : " source is null");
        return false;
    }
    m_Content = ContentTreeBehaviour::Of(*m_SceneObject);
    return true;
}

bool ContentNodeTrack::TryStart(const Ref<ActParams>& params) {
    // Created before the base class has agreed to start, so a refusal below has to dispose it
    // again. No params are handed over, so the chain gets those of the host's `CreateParams` and
    // not the track's.
    const Ref<ActSequencer> chain = m_Content->TrySequence(m_ContentTree, m_ContentNode);
    if (!chain) return false;
    m_Sequencer = chain;
    if (GOTrack::TryStart(params)) return true;
    StopContent();
    return false;
}

bool ContentNodeTrack::OnUpdate(float time) {
    if (!m_Sequencer.IsValid() || !m_Sequencer->IsPlaying()) return false;
    // A step of about zero is passed on as an empty step. Any other advances the chain by the
    // frame's game time, whatever the length of `time`.
    return m_Sequencer->Update(Core::Util::Approximately(time, 0) ? 0 : engine::Time::DeltaTime());
}

void ContentNodeTrack::StopContent() {
    // The handle is cleared before the chain stops, so that a second call, even one made while it
    // stops, finds nothing left to do.
    const PooledHandle<ActSequencer> chain = std::exchange(m_Sequencer, PooledHandle<ActSequencer>());
    if (chain.IsValid()) chain->StopAndDispose();
}

void HasContentNodeCondition::OnInitialize(const Ref<ActParams>& defaultParams) {
    GOCondition::OnInitialize(defaultParams);
    // `Of` adds a missing host, so the condition already holds the right one when content is added
    // later.
    if (m_SceneObject) m_ContentBehaviour = ContentTreeBehaviour::Of(*m_SceneObject);
}

bool HasContentNodeCondition::Evaluate(const Ref<ActParams>&) {
    return m_ContentBehaviour && m_ContentBehaviour->ContainsContent(m_ContentSource, m_ContentNode);
}

std::string HasContentNodeCondition::ToString() const {
    return Concat("HasContentNode(", m_ContentSource ? m_ContentSource->Name() : "", ", ",
                  m_ContentNode ? m_ContentNode->Name() : "", ")");
}

QUOR_REGISTER(SOContentSource) {}
QUOR_REGISTER(SOContentNode) {}
QUOR_REGISTER(ContentTreeBehaviour) {}

QUOR_REGISTER(ContentNodeTrack) {
    QUOR_FIELDS(m_ContentTree, m_ContentNode);
}

QUOR_REGISTER(HasContentNodeCondition) {
    QUOR_FIELDS(m_ContentSource, m_ContentNode);
}
