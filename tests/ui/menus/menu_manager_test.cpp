/*
 * Exercises the menu manager with small probe menus: stacking, focus, closing, resets, menu
 * replacement and the queue. The fixture logs every menu message as text, and tests open or close
 * menus, let the transitions settle and compare the log, which TakeMessages empties on each read.
 * Sort orders show the layering, with the shared background one below the popup on top. A seeded
 * random walk then mixes these operations, checks the rules that must hold whenever the menus come
 * to rest, and compares counts of live objects to find leaks.
 */
#include <random>

#include "app/login/data_variant_director.h"
#include "engine/base/strings.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "probe_menus.h"
#include "support/content.h"
#include "support/ui.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/register_canvases.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/popups/queue_callback_popup.h"
#include "ui/toasts/toast_overlay_menu.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

// The content in SetUp refers to the probes by type name, which is why each one is registered.
QUOR_REGISTER(HomeProbe) {}
QUOR_REGISTER(ShopProbe) {}
QUOR_REGISTER(AskProbe) {}
QUOR_REGISTER(InfoProbe) {}
QUOR_REGISTER(BarProbe) {}

using State = GameMenu::State;
using Priority = MenuManager::QueuePriority;

// The base set-up has to come first, since the menus are added to what it creates. The names given
// here, such as Home, are the ones that appear in the message log.
void ProbeMenuTest::SetUp() {
    MenuTest::SetUp();
    AddMenus(R"(
        /Home: { template: "FullscreenFrame", HomeProbe: { use: "$fullscreenMenu" } },
        /Shop: { template: "FullscreenFrame", ShopProbe: { use: "$fullscreenMenu" } },
        /Ask: { template: "PopupFrame", AskProbe: { use: "$popupMenu", CloseButton: "Close" } },
        /Info: { template: "PopupFrame", InfoProbe: { use: "$popupMenu", CloseButton: "Close" } },
        /Bar: { template: "OverlayFrame", BarProbe: { use: "$overlayMenu" } })");
    using enum MenuMessage::Type;
    for (const auto kind : {Opened, Closed, Backgrounded, Defocused, Refocused}) {
        MenuMessage::RegisterAction(
            kind, [log = &m_Messages, kind](GameMenu& menu) { log->push_back(Concat(kind, " ", menu.Name())); });
    }
}

std::string ProbeMenuTest::TakeMessages() {
    // The exchange leaves an empty log behind, so each expectation covers only what happened since
    // the previous call.
    return engine::Join(", ", std::exchange(m_Messages, {}));
}

void ProbeMenuTest::PressBack() {
    engine::Input::InjectBack();
    Step(2);
}

// Returns -1 when no background is shown, which no shown background in these tests has as its
// order.
int ProbeMenuTest::BackgroundOrder() {
    const auto background = FindShown(Menus(), "Blackground");
    return background ? background->GetComponent<engine::Canvas>()->SortOrder() : -1;
}

namespace {

using MenuManagerTest = ProbeMenuTest;
using MenuQueueTest = ProbeMenuTest;

// A menu still fading in or out does not count as visible, because its alpha has to be above 0.99.
bool IsVisible(const GameMenu& menu) {
    return menu.GetSceneObject()->ActiveInHierarchy() && menu.GetComponent<engine::CanvasGroup>()->Alpha() > 0.99f;
}

TEST_F(MenuManagerTest, PopupsStackOverAFullscreenMenuAndRefocusInTurn) {
    const auto home = Menus()->OpenMenu<HomeProbe>();
    const auto ask = Menus()->OpenMenu<AskProbe>();
    const auto info = Menus()->OpenMenu<InfoProbe>();
    const auto bar = Menus()->OpenMenu<BarProbe>();
    Settle();
    // The overlay is not part of the stack: opening Bar defocuses nobody, and Bar is still open
    // after the last stacked menu has closed.
    EXPECT_EQ(TakeMessages(), "Opened Home, Defocused Home, Opened Ask, Defocused Ask, Opened Info, Opened Bar");
    EXPECT_EQ(home->GetCanvas()->SortOrder(), 10);
    EXPECT_EQ(bar->GetCanvas()->SortOrder(), 1000);
    EXPECT_EQ(ask->GetCanvas()->SortOrder(), 2000);
    // The second popup lies 5 above the first, which leaves room for the background at 2004,
    // between the two. When Info closes, the background drops to 1999, just below Ask.
    EXPECT_EQ(info->GetCanvas()->SortOrder(), 2005);
    EXPECT_EQ(BackgroundOrder(), 2004);
    EXPECT_TRUE(engine::Contains(Menus()->GetDebugString(), "[Stack 2 (HomeProbe:10)]"));

    TapAndSettle(info, "Close");
    EXPECT_EQ(TakeMessages(), "Closed Info, Refocused Ask, Opened Ask");
    EXPECT_EQ(BackgroundOrder(), 1999);

    test::TapAt({20, 20});
    Settle();
    EXPECT_EQ(TakeMessages(), "Closed Ask, Refocused Home, Opened Home");
    EXPECT_EQ(BackgroundOrder(), -1);
    // Home has sent Opened twice by now, but a refocus does not count as another opening. A menu
    // that was backgrounded does count again, as the next test shows with Ask.
    EXPECT_EQ(home->Opens, 1);

    PressBack();
    Settle();
    EXPECT_EQ(TakeMessages(), "Closed Home");
    EXPECT_TRUE(bar->IsOpen());
}

TEST_F(MenuManagerTest, ClosingAFullscreenMenuRevealsThePopupWithItsBackgroundAndTheMenuUnderIt) {
    const auto home = Menus()->OpenMenu<HomeProbe>();
    const auto ask = Menus()->OpenMenu<AskProbe>();
    Menus()->OpenMenu<ShopProbe>();
    Settle();
    EXPECT_EQ(TakeMessages(), "Opened Home, Defocused Home, Opened Ask, Backgrounded Ask, Opened Shop");
    EXPECT_FALSE(IsVisible(*ask));

    PressBack();
    Settle();
    // Ask was covered by Shop and opens anew. Home beneath it is shown again as well, but must end
    // up defocused, since the popup is still on top of it.
    EXPECT_EQ(TakeMessages(), "Closed Shop, Opened Ask, Opened Home, Defocused Home");
    EXPECT_EQ(ask->Opens, 2);
    EXPECT_EQ(home->MenuState(), State::Defocused);
    EXPECT_EQ(BackgroundOrder(), 1999);
}

TEST_F(MenuManagerTest, AClosingMenuFinishesClosingWhenAnotherOpens) {
    Menus()->OpenMenu<HomeProbe>();
    const auto ask = Menus()->OpenMenu<AskProbe>();
    Settle();
    TakeMessages();

    ask->CloseMenu();
    // Opens Info while Ask is still closing. Ask has to finish first and give up its place, so
    // Info gets order 2000 and not 2005, and Home is refocused only when Info closes too.
    const auto info = Menus()->OpenMenu<InfoProbe>();
    Settle();
    EXPECT_EQ(info->GetCanvas()->SortOrder(), 2000);
    PressBack();
    Settle();
    EXPECT_EQ(TakeMessages(), "Closed Ask, Opened Info, Closed Info, Refocused Home, Opened Home");
    EXPECT_EQ(ask->MenuState(), State::Closed);

    // Closing and reopening within one frame must still end with the menu visible.
    Menus()->CloseMenu<HomeProbe>();
    const auto home = Menus()->OpenMenu<HomeProbe>();
    Settle();
    EXPECT_EQ(TakeMessages(), "Closed Home, Backgrounded Home, Opened Home");
    EXPECT_TRUE(IsVisible(*home));
}

TEST_F(MenuManagerTest, AMenuThatReopensFromItsClosedHookIsShown) {
    const auto ask = Menus()->OpenMenu<AskProbe>();
    // The hook runs in the middle of the menu's own closing, so the reopening must not be undone
    // when that closing completes.
    ask->WhenClosed = [] { Menus()->OpenMenu<AskProbe>(); };
    ask->CloseMenu();
    Settle();
    EXPECT_EQ(ask->MenuState(), State::Open);
    EXPECT_TRUE(IsVisible(*ask));
}

TEST_F(MenuManagerTest, AResetLeavesNothingOpenOrUpdating) {
    const auto home = Menus()->OpenMenu<HomeProbe>();
    const auto ask = Menus()->OpenMenu<AskProbe>();
    Settle();
    // The reset meets all three situations at once: an open menu, one halfway through closing and
    // one waiting in the queue. Only the closing menu reports Closed, and the queued one must
    // never appear.
    Menus()->EnqueueMenu<InfoProbe>(Priority::High);
    ask->CloseMenu();
    TakeMessages();

    Menus()->ResetMenus();
    const int updates = home->Updates;
    Settle();
    EXPECT_EQ(TakeMessages(), "Closed Ask");
    EXPECT_GT(updates, 0);
    EXPECT_EQ(home->Updates, updates);
    EXPECT_FALSE(IsVisible(*home));
    // Order 2000 is that of a first popup, which shows that the reset emptied the stack.
    EXPECT_EQ(Menus()->OpenMenu<InfoProbe>()->GetCanvas()->SortOrder(), 2000);
}

TEST_F(MenuManagerTest, MisuseIsReportedAndChangesNothing) {
    // ProbePopup is not among the menus added in SetUp, so the manager has nothing to open and
    // returns null with an error.
    EXPECT_FALSE(Menus()->OpenMenu<ProbePopup>());
    EXPECT_TRUE(TakeErrors().at(0).ends_with("MenuManager.OpenMenu() Unknown menu type ProbePopup"));

    const auto home = Menus()->OpenMenu<HomeProbe>();
    Ref<MenuOpenFail> fail;
    EXPECT_FALSE(Menus()->CanOpenMenu<HomeProbe>(NullMenuData::Empty(), fail));
    EXPECT_TRUE(Is<AlreadyOpen>(fail));
    EXPECT_EQ(Menus()->OpenMenu<HomeProbe>(), home);
    EXPECT_EQ(TakeMessages(), "Opened Home");

    Menus()->OpenMenu<AskProbe>();
    // Only the top of the stack may close. Home lies under Ask, so the request is refused with an
    // error and Home stays in the stack.
    home->CloseMenu();
    Settle();
    EXPECT_TRUE(TakeErrors().at(0).ends_with("it is not on the top of the stack: HomeProbe, top: AskProbe"));
    EXPECT_TRUE(Menus()->IsMenuInStack<HomeProbe>());
}

TEST_F(MenuManagerTest, OnlyALoaderOfTheActiveVariantReplacesAMenu) {
    EXPECT_TRUE(RegisterCanvases::IsBatchTypeLoaded(RegisterCanvases::BatchType::Shared));
    // Loads another menu of a type that already exists and returns the name of the one the manager
    // now knows, which tells whether the newcomer replaced Bar.
    const auto load = [](std::string_view loader, std::string_view name) {
        test::BuildObject(
            Concat("{ rect: \"fill\", ", loader, ", /", name, R"(: { template: "OverlayFrame", BarProbe: {} } })"));
        Step();
        return Menu<BarProbe>()->Name();
    };
    EXPECT_EQ(load("RegisterCanvases: {}", "Second"), "Bar");
    EXPECT_EQ(load(R"(RegisterCanvasesABTest: { Variant: "Other" })", "Other"), "Bar");
    const std::string active = DataVariantDirector::Instance()->Variant();
    EXPECT_EQ(load(Concat("RegisterCanvasesABTest: { Variant: \"", active, "\" }"), "Winner"), "Winner");
    EXPECT_FALSE(FindShown(Menus(), "Second"));
}

TEST_F(MenuManagerTest, AMenuFitsTheSafeAreaOfAResizedScreen) {
    engine::Screen::SetDisplay({.Width = 540, .Height = 1200, .InsetTop = 60});
    const auto home = Menus()->OpenMenu<HomeProbe>();
    Settle();
    // Corner 0 is the bottom left and corner 2 the top right. The inset is taken off the top only:
    // 1200 - 60 = 1140.
    const auto corners = Cast<engine::RectTransform>(FindShown(home, "SafeArea")->GetTransform())->WorldCorners();
    EXPECT_NEAR(corners[0].y, 0, 0.1);
    EXPECT_NEAR(corners[2].x, 540, 0.1);
    EXPECT_NEAR(corners[2].y, 1140, 0.1);
}

TEST_F(MenuManagerTest, TheCanvasHandlerRestoresWhatWasEnabled) {
    const auto ask = Menus()->OpenMenu<AskProbe>();
    const auto group = ask->GetComponent<engine::CanvasGroup>();
    // Switched off before the handler sees it, so Open must leave it off.
    group->SetEnabled(false);
    const auto sparks = test::BuildObject("{ ParticleSystem: { RateOverTime: 60 } }", ask->GetTransform())
                            ->GetComponent<engine::ParticleSystem>();
    Step(5);
    ASSERT_EQ(sparks->ParticleCount(), 5);
    CanvasDisplayHandler handler(*ask);
    handler.Close();
    // The second Close finds everything already disabled; it must not take that as the state to
    // restore.
    handler.Close();
    EXPECT_FALSE(ask->Enabled() || ask->GetCanvas()->Enabled());
    EXPECT_FALSE(sparks->IsAlive());
    handler.Open();
    EXPECT_TRUE(ask->Enabled() && ask->GetCanvas()->Enabled());
    EXPECT_FALSE(group->Enabled());
}

TEST_F(MenuQueueTest, OpensOneAtATimeByPriority) {
    Menus()->EnqueueMenu<HomeProbe>(Priority::Lowest);
    Menus()->EnqueueMenu<AskProbe>(Priority::Highest);
    // Queueing alone opens nothing; the queue moves when frames are stepped.
    EXPECT_EQ(TakeMessages(), "");
    Settle();
    EXPECT_EQ(TakeMessages(), "Opened Ask");
    EXPECT_EQ(Menu<AskProbe>()->Dequeues, 1);

    Menus()->EnqueueMenu<InfoProbe>(Priority::Medium);
    // A stop does not hold back a queue that is already running: Info still follows Ask, and Home,
    // with the lowest priority, comes last.
    Menus()->StopQueuedMenus("too late for a running queue");
    for (int i = 0; i < 2; ++i) {
        PressBack();
        Settle();
    }
    EXPECT_EQ(TakeMessages(), "Closed Ask, Opened Info, Closed Info, Opened Home");
}

TEST_F(MenuQueueTest, WaitsForEveryStopAndDropsWhatIsBlocked) {
    struct Blocker : IMenuQueueBlocker {
        bool IsBlocking(const engine::Type& type) const override { return type.IsA<FullscreenMenu>(); }
    };
    MenuManager::BlockQueueing(New<Blocker>());
    // Stops are kept by name. Each must be lifted by its own name before the queue moves, so using
    // a name twice or lifting an unknown one throws.
    Menus()->StopQueuedMenus("a");
    Menus()->StopQueuedMenus("b");
    EXPECT_ANY_THROW(Menus()->StopQueuedMenus("a"));
    EXPECT_ANY_THROW(Menus()->PlayQueuedMenus("c"));
    TakeWarnings();
    Menus()->EnqueueMenu<HomeProbe>(Priority::High);
    Menus()->EnqueueMenu<ToastOverlayMenu>(Priority::High);
    // One warning for each of the two refused menus. Both had a higher priority than Ask, so they
    // would have opened before it had they been queued.
    EXPECT_EQ(TakeWarnings().size(), 2u);
    Menus()->EnqueueMenu<AskProbe>(Priority::Low);

    Menus()->PlayQueuedMenus("a");
    Settle();
    EXPECT_EQ(TakeMessages(), "");
    Menus()->PlayQueuedMenus("b");
    Settle();
    EXPECT_EQ(TakeMessages(), "Opened Ask");
}

TEST_F(MenuQueueTest, ACallbackThatClosesItselfLetsTheQueueGoOnInTheSameFrame) {
    int calls = 0;
    Menus()->EnqueueMenu<QueueCallbackPopup>(Priority::High,
                                             New<QueueCallbackPopupData>([count = &calls] { ++*count; }, true));
    Menus()->EnqueueMenu<AskProbe>(Priority::Low);
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    // Closed precedes Opened because the popup closes itself while it is still being opened. Ask
    // is already open in the frame of the callback, with no further step.
    EXPECT_EQ(TakeMessages(), "Closed QueueCallbackPopup, Opened QueueCallbackPopup, Opened Ask");
}

/// Does what a hasty player and the game's features might, in any order.
class MenuWalkTest : public ProbeMenuTest {
protected:
    // The generator's sequence is fixed by the standard, whereas the library's distributions may
    // differ between implementations, so a plain remainder is taken. The count must be above zero.
    int Pick(int count) { return static_cast<int>(m_Random() % static_cast<unsigned>(count)); }

    static Ref<ConfirmationData> Question() {
        auto data = New<ConfirmationData>();
        data->ShowAcceptButton = data->ShowCancelButton = true;
        data->OnAcceptClicked = [] { OpenOnce(TypeOf<InfoProbe>(), NullMenuData::Empty()); };
        return data;
    }

    /// Like the game's features, it gives no menu a second entry unless the first is on its way out.
    static void OpenOnce(const engine::Type& type, const Ref<IMenuData>& data) {
        // The top menu may be requested again: if it is open, the manager hands back the same one,
        // and if it is closing, it reopens. A menu deeper in the stack is left alone.
        if (!Menus()->IsMenuInStack(type) || Menus()->IsMenuOnTopOfStack(type)) Menus()->OpenMenu(type, data);
    }

    void TapSomething() {
        const char* names[] = {"Close", "Accept", "Cancel"};
        const auto top = Menus()->TopMenu();
        // The chosen button may not exist on the top menu, or there may be no menu at all; then a
        // random point of the screen is tapped.
        if (const auto button = top ? FindShown(top, names[Pick(3)]) : nullptr) {
            test::Tap(button);
        } else {
            test::TapAt(Vector2(Pick(1080), Pick(1920)));
        }
    }

    void Act() {
        const engine::Type* probes[] = {&TypeOf<HomeProbe>(), &TypeOf<ShopProbe>(), &TypeOf<AskProbe>(),
                                        &TypeOf<InfoProbe>(), &TypeOf<BarProbe>()};
        // Each bound is the running total of percentages, so a branch's share is its bound minus
        // the one before: 22 for opening a probe, 8 for a question, 32 for a tap, 2 for a reset.
        // Changing a share, or the number of Pick calls, changes the whole walk that follows.
        const int roll = Pick(100);
        if (roll < 22) {
            OpenOnce(*probes[Pick(5)], NullMenuData::Empty());
        } else if (roll < 30) {
            OpenOnce(TypeOf<GenericConfirmMenu>(), Question());
        } else if (roll < 34) {
            Menus()->EnqueueMenu<QueueCallbackPopup>(Priority::Low, New<QueueCallbackPopupData>([] {}, true));
        } else if (roll < 37) {
            TooltipData::TryOpenMenu(New<SimpleTooltip>(), Menus()->MainCanvas()->GetTransform(), Pick(2) == 0);
        } else if (roll < 38) {
            ToastOverlayMenu::EnqueueToast(New<RuntimeToast>("Toast", "", 0.05f));
        } else if (roll < 50) {
            if (const auto top = Menus()->TopMenu()) top->CloseMenu();
        } else if (roll < 82) {
            TapSomething();
        } else if (roll < 98) {
            engine::Input::InjectBack();
        } else {
            Menus()->ResetMenus();
        }
        // Zero, one or two short frames, so that many actions land in the middle of a transition
        // or in the same frame as the one before.
        Step(Pick(3), 0.05f);
    }

    static void ExpectAtRest() {
        // Sixteen frames of 0.05 make 0.8 seconds, the time allowed for all transitions to end.
        Step(16, 0.05f);
        const auto top = Menus()->TopMenu();
        EXPECT_EQ(BackgroundOrder(), Is<PopupMenu>(top) ? top->GetCanvas()->SortOrder() - 1 : -1);
        for (const auto& menu : Menus()->GetMenus<GameMenu>()) {
            SCOPED_TRACE(Concat(menu->Name(), " is ", menu->MenuState()));
            const State state = menu->MenuState();
            EXPECT_TRUE(state != State::Opening && state != State::Closing);
            EXPECT_EQ(IsVisible(*menu), state == State::Open || state == State::Defocused);
            // The remaining rules concern stacked menus alone: exactly the top one is Open, and a
            // menu is in the stack unless it is Closed.
            if (!IsStacked(menu->GetSortOrder())) continue;
            EXPECT_EQ(state == State::Open, menu == top);
            EXPECT_EQ(state != State::Closed, Menus()->IsMenuInStack(menu->GetType()));
        }
    }

    /// Brings every menu to the same state, so that two counts can be compared.
    static std::map<std::string, int> CountAtRest() {
        Menus()->ResetMenus();
        // A toast and a question are shown before each count, so whatever they leave behind is
        // present in both. Two hundred frames of 0.05 give them ten seconds to finish.
        ToastOverlayMenu::EnqueueToast(New<RuntimeToast>("Toast", "", 0));
        Menus()->OpenMenu<GenericConfirmMenu>(Question());
        Step(200, 0.05f);
        Menus()->ResetMenus();
        engine::FrameLoop::RequestRelease();
        Step(2);
        return engine::CountLiveObjects();
    }

    std::mt19937 m_Random{7};
};

TEST_F(MenuWalkTest, TenThousandRandomActionsLeaveNoErrorNoStuckMenuAndNoLeak) {
    const auto walk = [this](int actions) {
        // Stops at the first failure, so that its trace, the messages since the last check, is not
        // followed by errors that merely result from it.
        for (int i = 1; i <= actions && !HasFailure(); ++i) {
            Act();
            if (i % 50 != 0) continue;
            SCOPED_TRACE(TakeMessages());
            ExpectAtRest();
        }
    };
    walk(1000);
    // The first thousand actions create whatever is made on first use. Only growth during the next
    // nine thousand then counts as a leak, and the comparison is by name, so the differing entry
    // shows what leaked.
    const auto warmedUp = CountAtRest();
    walk(9000);
    EXPECT_EQ(CountAtRest(), warmedUp);
}

} // namespace
