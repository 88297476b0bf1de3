#pragma once

#include <string>
#include <vector>

#include "core/util/assets/serialized_type.h"
#include "engine/base/curve.h"
#include "hub/top_overlay_menu.h"
#include "network/rpc/error.h"
#include "run/npc/npc_menu.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Button;
class CanvasGroup;
class SceneObject;
class Text;
class Transform;
} // namespace engine

class AdButtonToggleWidget;
class Inventory;
class ItemDispenserDisplaySummary;
class ItemDispenserDisplaySummaryEntry;
class LuckyWheelNpc;
class NpcEncounterDataWheel;
class NpcMenuWheelWidget;
namespace QuorRPC::Command {
class UseItemDispenserRequest;
}
struct UseItemDispenserResponse;

/// The lucky-wheel NPC's menu. The free wheel's reward is drawn and given first, and the wheel then lands on it.
/// Where an ad can be paid for and the ad wheel has not been used in the room, the ad wheel follows: the server uses
/// the ad dispenser, the menu finds the grant among the slices, applies it and lands there. Each wheel hands back
/// its own outcome.
class NpcWheelMenu : public NpcMenu, public IReadoutMenu {
    QUOR_TYPE(NpcWheelMenu);

public:
    /// A typed slice template: the rewards whose extra data is of that row class use it.
    struct WheelWidget {
        const engine::Type* Type() const { return m_Type.Value(); }
        const Ref<engine::SceneObject>& WidgetExample() const { return m_WidgetExample; }

        SerializedType m_Type;
        Ref<engine::SceneObject> m_WidgetExample;
    };

    /// Where the landing ends, before the variance: the next pass, clockwise, of the slice's angle.
    static float LandingAngle(float currentAngle, float rotations, int sliceCount, int sliceIndex,
                              float startingWedgeOffset);

    bool ShowReadout() const override { return m_ShowTopHUD; }
    void OnStartButtonClicked();
    void OnAdWheelButtonClicked();
    void OnWatchSuccess(const Inventory& granted);
    void OnAdWatchFailure();
    bool OnGetItemRewardFromServer(const Ref<QuorRPC::Command::UseItemDispenserRequest>& request,
                                   const Ref<UseItemDispenserResponse>& response);
    void OnError(RPC::ErrorType errorType, int errorCode);

    /// What the reward gives, as the prize line names it: each ability by its name and each item by its amount and
    /// name ("25 Gold"); what it takes (the ad key) is left out.
    static std::string PrizeName(const NpcReward& reward);
    /// The line on the wheel's banner: the free spin on offer, the prize that the wheel landed on, or the grand wheel's
    /// offer.
    std::string PrizeLine() const;

    const std::vector<Ref<NpcMenuWheelWidget>>& Widgets() const { return m_Widgets; }
    const Ref<NpcReward>& SelectedReward() const { return m_SelectedReward; }
    bool IsAdWheelSpin() const { return m_IsAdWheelSpin; }
    bool IsSpinning() const { return m_Spinning; }
    float CurrentSpinAngle() const { return m_CurrentSpinAngle; }
    bool IsCloseButtonShown() const;

protected:
    void OnInitialize() override;
    void SetupInternal() override;
    Ref<NpcReward> GetRandomNPCRewardInternal() override { return nullptr; }

private:
    void CleanUp();
    /// Throws when the roll has another size than the wheel.
    void PrepareWheelSpin(bool adWheel);
    void CreateWidget(const Ref<ItemDispenserDisplaySummaryEntry>& entry, int index);
    Ref<engine::SceneObject> GetExampleWidgetForReward(const ItemDispenserDisplaySummaryEntry& entry) const;
    void ShowTemplates(bool shown);
    void LerpSpinnerGroups(float velocity);
    void ResetSpinnerGroups(float timer, float duration);
    void SetSpinnerAngle(float angle);
    int SelectedSliceIndex() const;
    void ShowCloseButton(bool shown);
    void RefreshTopOverlay();
    void ShowPrizeLine(const std::string& text);
    Routine Spin();
    Routine PlayRewardSequence();
    Routine PrepareAdWheelSpin();
    bool CanOfferAdWheel();
    /// Applies the server's grant (unless the account holds it already), hands it back, and lands the ad wheel on
    /// its slice; false when no slice shows it, which leaves the spin out.
    bool OnGrant(const Inventory& granted, bool alreadyApplied);
    void OnSliceSelected() { m_SliceSelected = true; }

    Ref<engine::SceneObject> m_CloseButtonContainer;
    Ref<engine::SceneObject> m_StartButtonContainer;
    Ref<engine::SceneObject> m_AdWheelButtonContainer;
    Ref<engine::Button> m_StartButton;
    Ref<AdButtonToggleWidget> m_AdButtonToggleWidget;
    Ref<engine::SceneObject> m_DefaultWidgetExample;
    std::vector<WheelWidget> m_ExampleWidgetsByType;
    std::vector<Ref<engine::Transform>> m_WidgetParents;
    float m_StartingWedgeOffset = 0;
    Ref<engine::Transform> m_SpinnerTransform;
    Ref<engine::CanvasGroup> m_SpinnerGroupNotBlurred;
    Ref<engine::CanvasGroup> m_SpinnerGroupBlurred;
    float m_MinBlurVelocity = 5;
    float m_MaxBlurVelocity = 20;
    float m_PreloadAngleMin = 10;
    float m_PreloadAngleMax = 20;
    float m_PreloadDurationMin = 0.5f;
    float m_PreloadDurationMax = 1;
    engine::Curve m_PreloadCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    Ref<RizevController> m_OnSpinStart = New<RizevController>();
    float m_SpinAcceleration = 90;
    float m_SpinVelocity = 360;
    float m_SpinMinDuration = 3;
    float m_SpinMaxDuration = 5;
    Ref<RizevController> m_OnSpinEnd = New<RizevController>();
    float m_SpinLandingRotationsMin = 2;
    float m_SpinLandingRotationsMax = 3;
    float m_SpinLandingDurationMin = 1;
    float m_SpinLandingDurationMax = 2;
    engine::Curve m_SpinLandingCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    float m_SpinLandingAngleVariance = 10;
    float m_ToastDuration = 3;
    Ref<RizevController> m_WheelSwap = New<RizevController>();
    float m_DelayBeforeWheelSwap = 0;
    float m_DelayBeforeAdWheelCloseButton = 1;
    Ref<engine::SceneObject> m_LuckyWheelBanner;
    Ref<engine::SceneObject> m_SpecialWheelBanner;
    Ref<engine::Text> m_WheelBannerText;
    Ref<engine::Text> m_PrizeText;

    Ref<LuckyWheelNpc> m_LuckyWheelNpc;
    Ref<NpcReward> m_SelectedReward;
    std::vector<Ref<NpcMenuWheelWidget>> m_Widgets;
    float m_CurrentSpinAngle = 0;
    Ref<NpcEncounterDataWheel> m_EncounterData;
    bool m_IsAdWheelSpin = false;
    bool m_AdWheelNext = false;
    bool m_ShowTopHUD = false;
    Ref<ItemDispenserDisplaySummary> m_DisplaySummary;
    bool m_Spinning = false;
    bool m_SliceSelected = false;
    /// The ad wheel's button was pressed, and its watch has not come back yet.
    bool m_AdWatchPending = false;
};
