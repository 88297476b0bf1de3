#pragma once

#include "act/graph/act_context.h"
#include "act/graph/act_params.h"
#include "core/util/kept_cast.h"
#include "engine/scene/asset.h"

class ActNodeRT;
class ActTreeRT;

/// Decides whether its node may be entered. Each owner of a tree has its own copy. One that cannot judge says no.
class ActCondition : public engine::DataAsset {
    QUOR_TYPE(ActCondition);

public:
    static int GetContextMask() { return ActContext::DEFAULT; }

    int GetNodeID() const { return m_NodeID; }
    int GetOrder() const { return m_Order; }
    /// The order in an editor: higher `m_Order` first, then by name.
    virtual int CompareTo(const ActCondition& other) const;
    virtual std::string ToString() const { return GetType().FullName(); }

    /// Whether params are of the one kind for which it may pass.
    using KindTest = bool (*)(ActParams& params);

    /// True keeps its whole group from being polled.
    virtual bool RequiresEvent() const { return false; }
    /// Set when it is false, at no cost, for params of every kind but one: then it tells that kind.
    virtual KindTest ParamsKind() const { return nullptr; }
    /// A polled group is evaluated once in so many polls.
    virtual int GetPolingFrequency() const { return 2; }
    virtual bool Evaluate(const Ref<ActParams>& params) { return true; }

    void Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node, const Ref<ActParams>& defaultParams);
    void StateEnter(const Ref<ActParams>& params) { OnStart(params); }
    void StateExit() { OnEnd(); }

protected:
    virtual void OnInitialize(const Ref<ActParams>& defaultParams) {}
    /// Its node starts and stops playing.
    virtual void OnStart(const Ref<ActParams>& params) {}
    virtual void OnEnd() {}

    Weak<ActTreeRT> m_Tree;
    Weak<ActNodeRT> m_Node;

private:
    int m_NodeID = 0;
    int m_Order = 0;
};

/// Passes only for params of one kind, so it is never polled.
template <class TParams>
class EventCondition : public ActCondition {
public:
    bool RequiresEvent() const override { return true; }
    KindTest ParamsKind() const final {
        return [](ActParams& params) { return Core::Util::KeptCast<TParams>(&params) != nullptr; };
    }
    bool Evaluate(const Ref<ActParams>& params) final {
        TParams* event = Core::Util::KeptCast<TParams>(params.Get());
        return event && EvaluateParams(*event);
    }

protected:
    virtual bool EvaluateParams(TParams& params) { return true; }
};

/// A condition on its owner's scene object.
class GOCondition : public ActCondition {
protected:
    void OnInitialize(const Ref<ActParams>& defaultParams) override;

    /// Empty when the owner has none.
    Ref<engine::SceneObject> m_SceneObject;
    Ref<engine::Transform> m_Transform;
};
