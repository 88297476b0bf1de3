#pragma once

#include <optional>

#include "act/runtime/act_sequence_controller.h"
#include "engine/scene/behaviour.h"

/// Plays act trees on its scene object. Mark it with `SafeDestroy` before that object goes, so that its tracks are
/// stopped while what they work on is still there.
class ActTreeBehaviour : public engine::Behaviour, public IActSequenceOwner, public IActSequenceControllerOwner {
    QUOR_TYPE(ActTreeBehaviour);

public:
    /// Marks the object's hosts and leaves destroying it to the caller; an object without hosts is destroyed now.
    static void SafeDestroy(const Ref<engine::SceneObject>& object);
    /// It stops in the next late update, and plays nothing more.
    void SafeDestroy();
    bool GetDestroy() const { return m_SafeDestroy; }

    const std::string& OwnerName() const override { return Name(); }
    Ref<ActParams> CreateParams() override { return New<GOParams>(GetSceneObject()); }

    const Ref<ActTree>& GetSourceTree() const { return m_Tree; }
    const std::string& StartNode() const { return m_StartNode; }
    const Ref<ActSequenceController>& GetController() const { return m_Controller; }

    void SetStartNode(int id, const Ref<ActParams>& params = nullptr) { m_Controller->SetStartNode(id, params); }
    void SetStartNodeName(std::string_view name, const Ref<ActParams>& params = nullptr) {
        m_Controller->SetStartNodeName(name, params);
    }
    void PlayNode(std::string_view name, const Ref<ActParams>& params = nullptr) {
        m_Controller->PlayNode(name, params);
    }
    void PlayNode(int nodeID, const Ref<ActParams>& params = nullptr) { m_Controller->PlayNode(nodeID, params); }
    void SendParams(const Ref<ActParams>& params) { m_Controller->SendParams(params); }
    void Reset() { m_Controller->Reset(); }
    bool IsPlaying(std::string_view nodeName) const { return m_Controller && m_Controller->IsPlaying(nodeName); }
    bool IsPlaying(int nodeID) const { return m_Controller && m_Controller->IsPlaying(nodeID); }
    void SetUpdateMode(ActSequenceController::UpdateMode mode);

    /// A host starts a line of memory: the behaviour's head, which the update pass reads, takes the first line, and
    /// the mark, the holds and what an update reads of the controller take the second.
    static constexpr size_t InlineLineStart() { return 0; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { SafeDestroy(); }

    /// The controller in the host, from `Awake` on, read in place: a reference to it would look at its lifetime,
    /// which a member keeps apart.
    ActSequenceController& OwnController() { return *m_OwnController; }

private:
    // What every update reads comes first: the mark, and the controller itself, which lives in the host so that a
    // frame finds it beside the host.
    bool m_SafeDestroy = false;

protected:
    /// Whether a derived host keeps its tree from playing for now (the behaviour tree's holds); it lies beside the
    /// mark, so that an update reads the two together.
    bool m_Held = false;

private:
    std::optional<ActSequenceController> m_OwnController;

protected:
    /// The one in the host, from `Awake` on.
    Ref<ActSequenceController> m_Controller;

private:
    Ref<ActTree> m_Tree;
    std::vector<Ref<ActTree>> m_SecondaryTrees;
    std::string m_StartNode;
    ActSequenceController::UpdateMode m_UpdateMode = ActSequenceController::UpdateMode::GameTime;
};
