#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "items/inventory.h"
#include "network/rpc/error.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

class AdButtonToggleWidget;
class BattleCompleteMenu;
class CostButton;
class ItemDispenserData;
class ItemDispenserResult;
struct StorePurchaseResult;

/// The revive offer of the battle-complete menu: a countdown, and up to two ways back, by spending a revive item or
/// hard currency, or by a rewarded ad. Declining or letting the time run out shows the results.
///
/// Once a revive is under way or done the countdown stands still and its end does nothing, and setting the offer up
/// again while a request is pending keeps it so: a second tap never pays twice.
class ReviveSubmenu : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ReviveSubmenu);

public:
    static constexpr const char* REVIVE_LOC = "Common_Remaining";

    /// Each time the offer is shown.
    void OnSetup();
    void PauseReviveCountdown(bool pause) { m_Pause = pause; }
    void Revive();
    /// Stops the countdown and forgets a request, unless one is under way.
    void Clear();
    /// Once the menu has closed: the next death gets a fresh offer.
    void Reset();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    void OnFreeReviveButton();
    void OnHardCurReviveButton();
    Routine ResumeAfterSubStore();
    void OnAffordFail();
    /// The one-click exchange's answer: a completed purchase pays for the revive; any other closes the sub-store.
    void OnPurchaseResult(const Ref<StorePurchaseResult>& result);
    Routine ReviveAfterFlyIn();
    void OnAdReviveButton();
    void OnAdTransactionSuccess(const Inventory& reward);
    void OnAdWatchFailure();
    void OnCloseButton();

    bool IsTryingToRevive() const { return m_TryingToRevive; }
    bool IsReviving() const { return m_Revived; }
    bool IsCountingDown() const { return m_UpdateTime.IsRunning(); }
    const Ref<engine::Text>& CountDownText() const { return m_CountDownText; }

protected:
    void Awake() override;

private:
    /// Looks the two dispensers up by their IDs.
    void FindDispensers();
    void UpdateFreeReviveCount();
    void SetupReviveButtons();
    void UpdateStaticObjects();
    void StartSpend(const std::string& dispenserID, const Ref<ItemDispenserData>& dispenser);
    void OnSpendItemSuccess(const Ref<ItemDispenserResult>& result);
    void OnSpendItemError(RPC::ErrorType errorType, int errorCode);
    void ShowResults();
    Routine UpdateTime(float seconds);

    Ref<BattleCompleteMenu> m_BattleCompleteMenu;
    Ref<engine::Text> m_CountDownText;
    Ref<engine::Image> m_CountdownCircle;
    Ref<engine::Text> m_StagesCompletedNumber;
    Ref<engine::Text> m_FreeReviveItemText;
    Ref<engine::Button> m_CloseButton;
    Ref<engine::SceneObject> m_RightSideContainer;
    Ref<CostButton> m_FreeReviveButton;
    Ref<CostButton> m_HardCurReviveButton;
    Ref<AdButtonToggleWidget> m_AdButtonToggleWidget;
    std::string m_UnlockTokenAdReviveButton;
    std::string m_FreeDispenserID = "Revive";
    std::string m_HardCurDispenserID = "ReviveHard";
    /// The dispensers of the two IDs, or none when the tables lack them; found at each set-up.
    Ref<ItemDispenserData> m_FreeItemDispenserData;
    Ref<ItemDispenserData> m_HardCurDispenserData;
    Ref<RizevController> m_DeathCountSFX = New<RizevController>();

    RoutineHandle m_UpdateTime;
    bool m_TryingToRevive = false;
    /// A revive has been paid for or granted; the offer only waits for the menu to close.
    bool m_Revived = false;
    bool m_Pause = false;
    int m_FreeReviveQuantity = 0;
};
