#pragma once

#include "act/graph/act_condition.h"
#include "act/graph/act_track.h"
#include "act/runtime/act_sequencer.h"
#include "core/util/assets/so_cache_name.h"
#include "engine/scene/behaviour.h"

/// The key under which a piece of gear adds its tree to a unit.
class SOContentSource : public engine::DataAsset {};

/// Named like a child of the root of a content source's tree.
class SOContentNode : public Core::SOCacheName {};

/// Holds the extra trees that gear brings along. Their nodes are played by `ContentNodeTrack`s of other trees.
class ContentTreeBehaviour : public engine::Behaviour, public IActSequenceOwner {
public:
    /// The object's content host, which is added when it has none.
    static Ref<ContentTreeBehaviour> Of(engine::SceneObject& object);
    static void Add(engine::SceneObject& object, const Ref<SOContentSource>& source, const Ref<ActTree>& tree);
    static void Remove(engine::SceneObject& object, const Ref<SOContentSource>& source);

    void AddTree(const Ref<SOContentSource>& source, const Ref<ActTree>& tree);
    /// Also stops whatever plays from that tree.
    void RemoveTree(const Ref<SOContentSource>& source);
    /// Without a node, whether the source has a tree at all.
    bool ContainsContent(const Ref<SOContentSource>& source, const Ref<SOContentNode>& node) const;
    /// A chain that the caller plays and steps, or none. `RemoveTree` may dispose it, so keep it in a `PooledHandle`.
    Ref<ActSequencer> TrySequence(const Ref<SOContentSource>& source, const Ref<SOContentNode>& node,
                                  const Ref<ActParams>& sourceParams = nullptr);
    std::vector<Ref<ActSequencer>> Sequencers() const;

    const std::string& OwnerName() const override { return Name(); }
    virtual Ref<ActParams> CreateParams() { return New<GOParams>(GetSceneObject()); }
    virtual float Speed() const { return 1; }

private:
    static Ref<ContentTreeBehaviour> Find(engine::SceneObject& object);

    void Update() override;

    OrderedMap<Ref<SOContentSource>, Ref<ActTreeRT>> m_ContentTrees;
    std::vector<PooledHandle<ActSequencer>> m_Sequencer;
};

/// Plays a node of a content tree for as long as the track runs.
class ContentNodeTrack : public GOTrack {
    QUOR_TYPE(ContentNodeTrack);

public:
    Color _EditorGetColor() const override { return {0.95f, 0.3f, 0.6f, 1}; }

private:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    bool TryStart(const Ref<ActParams>& params) override;
    void OnStart() override { m_Sequencer->Play(); }
    bool OnUpdate(float time) override;
    void OnEnd() override { StopContent(); }
    void OnInterrupted() override { StopContent(); }
    void StopContent();

    Ref<SOContentSource> m_ContentTree;
    Ref<SOContentNode> m_ContentNode;
    Ref<ContentTreeBehaviour> m_Content;
    PooledHandle<ActSequencer> m_Sequencer;
};

class HasContentNodeCondition : public GOCondition {
    QUOR_TYPE(HasContentNodeCondition);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override;

private:
    void OnInitialize(const Ref<ActParams>& defaultParams) override;

    Ref<SOContentSource> m_ContentSource;
    Ref<SOContentNode> m_ContentNode;
    Ref<ContentTreeBehaviour> m_ContentBehaviour;
};
