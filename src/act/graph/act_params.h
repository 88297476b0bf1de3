#pragma once

#include <array>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

#include "engine/reflect/type.h"

namespace engine {
class SceneObject;
}

/// The message that starts or redirects a sequence. It records what became of it in each node that it reached, and is
/// accepted again only after `Reset`.
class ActParams : public virtual Object {
public:
    enum class State { None, Processed, Interrupted, Finished, Sequenced };

    ActParams();
    /// The copy starts reset.
    ActParams(const ActParams&) : ActParams() {}

    // Every new sequence makes params, so their memory is recycled.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    void Process() { m_Processed = true; }
    /// The furthest that any node has got with it.
    State GetState() const;
    /// Refused while a node still plays with it.
    void Reset();
    /// Whether whoever holds the one reference to it, strong or weak, may set it up again in place of new params of
    /// its kind: no node has it sequenced, and nobody else could tell the two apart.
    bool CanBeSetUpAgain() const;

    // For sequencers.
    void Play(int nodeID);
    void Stop(int nodeID, bool interrupted);

    template <class T = ActParams>
    Ref<T> Copy() const {
        return Cast<T>(CopyAs(TypeOf<T>()));
    }

    std::string DebugStateToString() const;
    virtual std::string ToString() const { return "ActParams()"; }

private:
    /// Every subclass overrides this with its own copy constructor.
    virtual Ref<ActParams> Duplicate() const { return New<ActParams>(*this); }
    using NodeState = std::pair<int, State>;
    /// Most params reach a node or two: their states lie in the params, and the rest follow in `m_MoreStates`.
    static constexpr int InlineStates = 4;

    Ref<ActParams> CopyAs(const engine::Type& type) const;
    State* FindState(int nodeID);
    /// In the order in which the nodes were first reached.
    template <class F>
    void ForEachState(F&& visit) const {
        for (int i = 0; i < m_InlineCount; ++i) visit(m_States[static_cast<size_t>(i)]);
        if (m_HasMoreStates) {
            for (const NodeState& state : m_MoreStates) visit(state);
        }
    }

    std::array<NodeState, InlineStates> m_States{};
    uint8_t m_InlineCount = 0;
    bool m_Processed = false;
    /// Whether `m_MoreStates` holds any: a look at the states then reads the inline ones alone, beside this flag,
    /// and not the list, which lies further on.
    bool m_HasMoreStates = false;
    std::pmr::vector<NodeState> m_MoreStates;
};

/// Params that concern one scene object.
class GOParams : public ActParams {
public:
    explicit GOParams(Ref<engine::SceneObject> sceneObject) : m_SceneObject(std::move(sceneObject)) {}

    const Ref<engine::SceneObject>& GetSceneObject() const { return m_SceneObject; }
    std::string ToString() const override;

private:
    Ref<ActParams> Duplicate() const override { return New<GOParams>(*this); }

    Ref<engine::SceneObject> m_SceneObject;
};
