#pragma once

#include <optional>
#include <string>

#include "engine/base/delegate.h"
#include "fx/models/image_model_viewer_context.h"
#include "run/battle_base_menu.h"
#include "ui/menus/menu_data.h"

namespace engine {
class RawImage;
class SceneObject;
class Text;
} // namespace engine

class AdKeyData;
class Npc;
class NpcReward;

/// What an NPC's room item hands its menu: the NPC, and where the outcome and the ad wheel's answer go.
class NpcMenuData : public IMenuData {
    QUOR_TYPE(NpcMenuData);

public:
    using OnCollectDelegate2 = Delegate<void(const Ref<NpcReward>&)>;
    using ActionDelegate = Delegate<void(const std::string&)>;

    NpcMenuData() = default;
    NpcMenuData(Ref<::Npc> npc, OnCollectDelegate2 onCollect, ActionDelegate actionDelegate = nullptr);

    std::string ToString() const;

    Ref<::Npc> Npc;
    OnCollectDelegate2 OnCollect;
    ActionDelegate Action;
};

/// What every NPC menu shares. Its room item holds the room's exit until an outcome comes back, so every way out of
/// the menu hands one back: a choice, a refusal, a failure (none) or, failing all those, the close itself (none).
class NpcMenu : public BattleBaseMenu<NpcMenuData>, public IBattleMenu {
    QUOR_TYPE(NpcMenu);

public:
    /// The menu class of that name among those that derive from `NpcMenu`; none for any other name.
    static const engine::Type* FindMenuType(std::string_view name);

    bool CloseOnEscapeButton() const override { return false; }
    std::optional<std::string> PlayNodeOnOpen() const override { return "NPC"; }
    std::optional<std::string> PlayNodeOnClose() const override { return "NPCComplete"; }

    const Ref<::Npc>& Npc() const { return m_Npc; }
    /// The debug auto-pick: the outcome that the menu would give, without opening it.
    Ref<NpcReward> GetRandomNPCReward(const Ref<::Npc>& npc);
    void SetupAdLimit(const Ref<AdKeyData>& adkeyData);
    /// How many outcomes this opening has handed back.
    int OutcomesHandedBack() const { return m_Outcomes; }

protected:
    void OnBackgrounded() override {}
    void OnRefocused() override;
    void OnOpenInternal(const Ref<NpcMenuData>& menuData) override;
    void OnClosedInternal() override;
    virtual void SetupInternal() = 0;
    virtual Ref<NpcReward> GetRandomNPCRewardInternal() = 0;

    /// Hands an outcome (or none) back to the room item.
    void HandOutcome(const Ref<NpcReward>& reward);
    /// A data fault: logs it, hands back no outcome and closes, so that the room goes on.
    void FailEncounter(const std::string& error);
    void Toast(const NpcReward& reward, float duration) const;

    Ref<::Npc> m_Npc;
    Ref<engine::Text> m_AdLimitText;
    int m_Outcomes = 0;

private:
    Routine CloseSoon();
};

/// An NPC menu that shows the NPC's model, rendered by the model viewer.
class NpcModelViewerMenu : public NpcMenu {
    QUOR_TYPE(NpcModelViewerMenu);

public:
    /// The model viewer's context of an NPC menu.
    /// The NPC's model on its stage, playing the menu's node.
    using NpcModelViewerContext = ImageModelViewerContext;

    /// Called by the opening animation.
    void RizevSetupModelViewer();
    const Ref<NpcModelViewerContext>& ModelViewerContext() const { return m_ModelViewerContext; }

protected:
    /// The opening animation sets the model view up as it starts.
    void OnInitialize() override;
    void OnClosing() override;
    void OnFinishedOpening() override;
    void OnClosedInternal() override;

    Ref<engine::SceneObject> m_ModelViewerContainer;
    Ref<engine::RawImage> m_ModelViewerImage;
    std::string m_ModelViewerModelAssetName;
    std::string m_ModelViewerStageAssetName;
    std::string m_ModelViewerNodeName;

private:
    void OnModelShown();

    Ref<NpcModelViewerContext> m_ModelViewerContext;
    bool m_MainCameraOff = false;
};
