/*
 * Tests the two ways a wait on the network covers the screen: an overlay tied to requests and one
 * that opens after a delay. The first test follows scripted replies until the overlay closes and
 * then looks at the top menu; the second steps time around the delay.
 */
#include "network/network_overlays.h"

#include "network/quor_command.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/rpc_test.h"
#include "ui/popups/generic_confirm_menu.h"

namespace {

using NetworkOverlayTest = MenuTest;

using RequestOverlayTest = RpcTest;

TEST_F(RequestOverlayTest, OnlyAFailureGivesAPopupOnceAllRequestsHaveEnded) {
    test::LoadStarterScene("Menus");
    Step();
    StartSession();
    const auto menus = MenuManager::Instance();
    const auto request = [] {
        return New<QuorRPC::Command::Online>("ping", QuorRPC::CommandType::Read)->RequestWithOverlay();
    };
    const auto isUncovered = [&] { return !menus->IsMenuOpen<NetworkRPCOverlayMenu>(); };

    Answer();
    const auto good = request();
    ASSERT_TRUE(StepUntil(isUncovered));
    EXPECT_TRUE(good->IsSuccess());
    EXPECT_FALSE(menus->TopMenu());

    // The unreadable reply goes to the first request and the good one to the last, so the popup
    // must survive a later success.
    Answer("not a reply");
    Answer();
    request();
    const auto last = request();
    ASSERT_TRUE(StepUntil(isUncovered));
    // Takes the errors that the bad reply logged.
    TakeErrors();
    EXPECT_TRUE(last->IsDone());
    EXPECT_EQ(Cast<GenericConfirmMenu>(menus->TopMenu())->ID(), "network_error");
}

TEST_F(NetworkOverlayTest, OnlyALongWaitShowsTheOverlay) {
    const auto wait = engine::SceneObject::Create("Wait")->AddComponent<TimeDelayedNetworkOverlay>();
    wait->Begin(1);
    StepFor(0.9f);
    wait->End();
    // Ending at 0.9 of 1 second must cancel the opening; this further second would reveal a timer
    // left running.
    StepFor(1);
    EXPECT_FALSE(Menus()->IsMenuOpen<NetworkOverlayMenu>());
    wait->Begin(1);
    StepFor(2);
    EXPECT_TRUE(Menus()->IsMenuOpen<NetworkOverlayMenu>());
    wait->End();
    // No step comes between, so End must close the overlay at once.
    EXPECT_FALSE(Menus()->IsMenuOpen<NetworkOverlayMenu>());
}

} // namespace
