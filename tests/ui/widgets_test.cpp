#include "engine/base/exception.h"
#include "engine/gfx/camera.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/text.h"
#include "fx/effects/fx_manager.h"
#include "rooms/zones/zone_settings.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/ui.h"
#include "ui/buttons/uber_button.h"
#include "ui/layout/sizers.h"
#include "ui/lists/data_to_entry_factory.h"
#include "ui/lists/fillable_list.h"
#include "ui/lists/scroll_item_cache.h"
#include "ui/navigation/bullet_navigation.h"
#include "ui/scrolling/scroller.h"
#include "ui/tabs/tab_control.h"
#include "ui/widgets/closest_rect_router.h"
#include "ui/widgets/radial_button.h"
#include "ui/world/projected_ui.h"
#include "ui/world/world_ui_object.h"

using engine::RectTransform;
using engine::SceneObject;
using test::Near;
using testing::ElementsAre;

namespace {

struct Header : engine::Behaviour {};

// An entry takes its visibility from its data, so the ID "hidden" gives an entry that exists but
// is not shown.
struct Entry : DataBasedEntryT<DataBin> {
    void InitInternal(const DataToEntryInfo&) override { m_Visible = m_Data->ID() != "hidden"; }
};

// These empty types turn list, row, tab and world-object bases into concrete types that can be
// registered and then named in the object sources.
struct Shelf : FillableList<DataBin> {};
struct ShelfRow : FillableListItem<DataBin> {};
struct Tabs : StaticTabControlHorizontalView<TabPageView> {};
struct Marker : WorldUIObject {};

// The state is written to the object's name, so that Shown can print a row of bullets as "off off
// on".
struct Bullet : BulletNavigationItemViewBase {
    void Activate() override { SetName("on"); }
    void Deactivate() override { SetName("off"); }
};

struct Pages : engine::Behaviour, INavigatable {
    int CurrentItemIndex() const override { return Current; }
    int ItemsCount() const override { return Count; }
    void NavigateTo(int index) override {
        // The index is stored before the event is raised, so a listener that asks for
        // CurrentItemIndex already gets the new page.
        Current = index;
        CurrentItemChanged({});
    }
    void NavigateTo(const Ref<SceneObject>&) override {}

    int Current = 0;
    int Count = 3;
};

// The choices carry no data of their own; the radial button test tells them apart by reference
// alone.
struct Choice : IRadialButtonData {
    Ref<SceneObject> ContentTemplate() const override { return test::BuildTemplate("{ rect: {}, Image: {} }"); }
    bool ExpandToFit() const override { return true; }
};

} // namespace

QUOR_REGISTER(Header) {}
QUOR_REGISTER(Entry) {}
QUOR_REGISTER(Shelf) {}
QUOR_REGISTER(ShelfRow) {}
QUOR_REGISTER(Tabs) {}
QUOR_REGISTER(Marker) {}
QUOR_REGISTER(Bullet) {}
QUOR_REGISTER(Pages) {}

namespace {

class WidgetTest : public EngineTest {
protected:
    // Builds a tree under the canvas, makes it the current root and runs one frame, so that
    // layouts have been applied when the component is returned. A later call redirects Part to the
    // new tree but does not destroy the old one.
    template <class T = RectTransform>
    Ref<T> Build(std::string_view source) {
        m_Root = test::BuildObject(source, m_Canvas);
        Step();
        return m_Root->GetComponent<T>();
    }
    // The path is relative to the current root, so Build must have run first.
    Ref<RectTransform> Part(std::string_view path) const {
        return Cast<RectTransform>(m_Root->GetTransform()->Find(path));
    }
    /// The names of the active children.
    static std::string Shown(const engine::Transform& parent) {
        std::string names;
        for (const auto& child : parent.Children()) {
            // The separator goes in before each name but the first, and inactive children leave no
            // gap: A, hidden B and C give "A C".
            if (child->GetSceneObject()->ActiveSelf()) names += (names.empty() ? "" : " ") + child->Name();
        }
        return names;
    }
    void Press(std::string_view path) {
        test::Tap(Part(path));
        // Running on for 0.6 seconds keeps consecutive presses apart and lets the effects of one
        // finish before the next.
        StepFor(0.6f);
    }
    static void AddCamera() {
        const auto object = SceneObject::Create("Camera");
        // The tag marks this as the main camera, which one of the tests later fetches through
        // Camera::Main().
        object->SetTag("MainCamera");
        object->AddComponent<engine::Camera>();
    }

    Ref<RectTransform> m_Canvas = test::CreateCanvas();
    Ref<SceneObject> m_Root;
};

TEST_F(WidgetTest, ACacheReusesWidgetsByClassAndDestroysTheRest) {
    const auto cache = Build<ScrollItemCache>(
        R"({ rect: {}, ScrollItemCache: { target: "." }, /H: { Header: {} }, /E: { Entry: {} } })");
    const auto name = [](engine::Component& widget, const char* text) { widget.SetName(text); };
    // Items of two classes are added inside one update, and the children must end up in the order
    // of the calls, not grouped by class.
    cache->BeginItemsUpdate();
    cache->AddItems<Entry>(std::array{"a"}, name);
    cache->AddItem<Header>([](Header&) {});
    cache->AddItems<Entry>(std::array{"b", "c"}, name);
    cache->EndItemsUpdate();
    EXPECT_EQ(Shown(*cache->GetTransform()), "a H b c");

    // The three entries are a, b and c. Setting two items renames the first two objects and
    // destroys the third, whose reference then tests false. The header belongs to another class,
    // so it survives and moves behind the entries.
    const auto before = cache->GetList<Entry>();
    cache->SetItems<Entry>(std::array{"x", "y"}, name);
    EXPECT_EQ(Shown(*cache->GetTransform()), "x y H");
    EXPECT_THAT(cache->GetList<Entry>(), ElementsAre(before[0], before[1]));
    EXPECT_FALSE(before[2]);

    cache->SetItems<Tabs>(std::array{"z"}, name);
    // An unknown class is reported as a logged error, not thrown; TakeErrors hands the message
    // over for the check.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith("ScrollTarget of type Tabs is not registered")));
    cache->Clear();
    EXPECT_EQ(Shown(*cache->GetTransform()), "");
}

TEST_F(WidgetTest, ListsBuildRowsFromData) {
    const auto shelf =
        Build<Shelf>(R"({ Shelf: { Container: "Rows", ItemTemplate: "R" }, /R: { ShelfRow: {} }, /Rows: { rect: {} },
                                         /List: { rect: {}, /E: { Entry: {} } } })");
    const auto shown = DataBin::Create<DataBin>("shown");
    const auto hidden = DataBin::Create<DataBin>("hidden");
    DataToEntryFactory<Entry> factory(Part("List/E")->GetComponent<Entry>(), Part("List"));
    factory.Build(std::vector{shown, shown, shown});
    // Two items after three leave the factory with three entries. The first is hidden by its data
    // and the third has no item, so a single "E" stays active.
    factory.Build(std::vector{hidden, shown});
    EXPECT_EQ(factory.Entries().size(), 3u);
    EXPECT_EQ(Shown(*Part("List")), "E");

    shelf->AddItems({shown, hidden, shown}, false);
    const auto rows = shelf->GridItems();
    // The item is in the list twice, yet one removal takes away one row. The rows that remain are
    // the first two existing objects, not rebuilt ones.
    shelf->RemoveItem(shown);
    EXPECT_THAT(shelf->GridItems(), ElementsAre(rows[0], rows[1]));
}

TEST_F(WidgetTest, AScrollerGlidesToAChildAndYieldsToAFinger) {
    const auto view = Build<engine::ScrollView>(R"({ rect: { size: 400 }, ScrollView: {}, Image: {},
        /Content: { rect: { anchor: "top", height: 1200 }, VerticalLayoutGroup: {},
                    /A: { rect: { size: 300, pivot: [0.5, 1] } }, /B: { rect: { size: 300, pivot: [0.5, 1] } },
                    /C: { rect: { size: 300, pivot: [0.5, 1] } }, /D: { rect: { size: 300, pivot: [0.5, 1] } } } })");
    using enum Core::Scroller::Alignment;
    const auto scroller = New<Core::VerticalScroller>(view);
    // The rows are 300 high in a view of 400, so C starts 600 below the top of the content. Top
    // puts it there; Middle leaves half of the spare 100 above it, giving 550; Bottom leaves all
    // of it above, giving 500.
    for (const auto& [alignment, y] : {std::pair{Top, 600.0f}, {Middle, 550.0f}, {Bottom, 500.0f}}) {
        scroller->ScrollTo(Part("Content/C"), alignment);
        ASSERT_TRUE(StepUntil([&] { return !scroller->IsScrolling(); }));
        EXPECT_NEAR(scroller->AnchoredPos().y, y, 0.02f);
    }
    EXPECT_EQ(scroller->FindClosest(), 2);
    // A horizontal alignment has no meaning for a vertical scroller and is refused with an
    // exception.
    EXPECT_THROW(scroller->ScrollTo(Part("Content/A"), Left), engine::ArgumentException);

    scroller->ScrollTo(Part("Content/A"), Top);
    // The glide to A has just begun and no frame has been run to finish it, so it is the drag that
    // ends it.
    test::Drag(view, {0, 100});
    EXPECT_FALSE(scroller->IsScrolling());
}

TEST_F(WidgetTest, ATapOnAHeaderShowsItsPageOnce) {
    // Header A is moved up by 300 so that the two buttons do not overlap and a tap on B reaches B.
    const auto tabs = Build<Tabs>(R"({ Tabs: { TabHeadersParent: "Headers", TabPagesParent: "Pages" },
        /Headers: { /A: { template: "Button", rect: { y: 300 }, TabHeaderView: {} },
                    /B: { template: "Button", TabHeaderView: {} } },
        /Pages: { rect: {}, /One: { TabPageView: {} }, /Two: { TabPageView: {} } } })");
    int changes = 0;
    tabs->TabSelectionChanged += [&](const Ref<TabPageView>&) { ++changes; };
    EXPECT_EQ(Shown(*Part("Pages")), "");
    tabs->Select(0);
    Press("Headers/B");
    Press("Headers/B");
    EXPECT_EQ(Shown(*Part("Pages")), "Two");
    // Selecting page 0 and the first tap on B count as changes; the second tap finds B already
    // selected and raises nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Part("Headers/A")->GetComponent<UberButton>()->IsActive());
    EXPECT_THROW(tabs->Select(2), engine::OutOfRangeException);
}

TEST_F(WidgetTest, ArrowsAndBulletsFollowAPagedView) {
    const auto pages = Build<Pages>(R"({ Pages: {}, CircularNavigationPresenter: {},
        NavigationPresenter: { PreviousButton: "Back", NextButton: "On", NavigationPolicy: "." },
        BulletNavigationView: { Root: "Dots", ItemTemplate: "Dot", Container: "Dots" }, BulletNavigationPresenter: {},
        /Back: { template: "Button", rect: { y: 300 } }, /On: { template: "Button" },
        /Dot: { Bullet: {} }, /Dots: { rect: {}, BulletNavigationItemContainer: { ItemsParent: "." } } })");
    // The view starts on page 0 of 3, so going back wraps round to page 2, and going on from there
    // wraps to page 0.
    Press("Back");
    EXPECT_EQ(Shown(*Part("Dots")), "off off on");
    Press("On");
    EXPECT_EQ(Shown(*Part("Dots")), "on off off");
    pages->Count = 1;
    // Count is a plain field, so the presenters learn of the new number through this event. With a
    // single page both arrows and the row of dots are hidden, which leaves the bullet template as
    // the one active child.
    pages->ItemsChanged();
    EXPECT_EQ(Shown(*pages->GetTransform()), "Dot");
}

TEST_F(WidgetTest, LayoutsPlaceChildren) {
    struct Case {
        const char* Layout;
        Vector2 First;
        Vector2 Second;
    };
    // Positions are centres relative to the middle of a 600 box. In the first case 100 + 20 + 200
    // makes 320, which starts at -160, so A is centred at -110 and B at 60. In the second the
    // reversed row starts at -300 + 10, so B comes first at -190 and A follows at -40.
    const Case cases[] = {
        {R"(UILayout: { Alignment: "Horizontal_Center", Spacing: 20, Padding: 10 })", {-110, 0}, {60, 0}},
        {R"(UILayout: { Alignment: "Horizontal_Left", Padding: 10, ReverseOrder: true })", {-40, 0}, {-190, 0}},
        {R"(UILayout: { Alignment: "Vertical_Top", Spacing: 20 })", {0, 250}, {0, 80}},
        {R"(UILayout: { Alignment: "Horizontal_Ends", SizeBased: false })", {-300, 0}, {300, 0}},
        {R"(UILayout: { Alignment: "Horizontal_Stretch" })", {-150, 0}, {150, 0}},
        {R"(UIHorizontalLayout: { SizeBased: true, Spacing: 20 })", {-110, 0}, {60, 0}},
        {R"(UIVerticalLayout: { Alignment: "Bottom", Padding: 10 })", {0, -240}, {0, 110}},
        {R"(FlexibleGridLayoutGroup: { Constraint: "FixedColumnCount" })", {0, 250}, {0, 100}},
    };
    for (const auto& [layout, first, second] : cases) {
        Build(
            Concat("{ rect: { size: 600 }, ", layout, ", /A: { rect: { size: 100 } }, /B: { rect: { size: 200 } } }"));
        // Measuring from the root's own screen point keeps the expected values independent of
        // where the canvas places it.
        const Vector2 middle = test::ScreenPointOf(m_Root);
        EXPECT_THAT(test::ScreenPointOf(Part("A")) - middle, Near(first)) << layout;
        EXPECT_THAT(test::ScreenPointOf(Part("B")) - middle, Near(second)) << layout;
    }
}

TEST_F(WidgetTest, SizersFollowTheirParentAndTheirText) {
    Build(R"({ rect: { size: [200, 400] }, /Big: { rect: { size: 380 }, UIFitInsideParent: { horizontalInset: 10 } },
               /Label: { rect: {}, Text: { Text: "i" }, UISizeFromText: { SetWidth: true, MinWidth: 50, MaxWidth: 120 } } })");
    // The inset is taken once from the width, not from both sides: (200 - 10) / 380 is 0.5. The
    // height of 400 would fit without shrinking.
    EXPECT_EQ(Part("Big")->LocalScale().x, 0.5f);
    EXPECT_EQ(Part("Label")->Size().x, 50);
    // The short text was raised to the minimum of 50; this one is wider than the maximum and is
    // cut to 120. The new width appears after a frame.
    Part("Label")->GetComponent<engine::Text>()->SetText("a much longer text");
    Step();
    EXPECT_EQ(Part("Label")->Size().x, 120);
}

TEST(TileFitTest, TilesWrapAndShrinkOnlyAsFarAsTheirBoxNeeds) {
    struct Case {
        int count;
        int columns;
        float scale;
    };
    // Tiles of 220 with 30 between them, in a box of 1020 by 540: four to a row at full size, then two rows that
    // shrink to the box's width, then three rows once two would be smaller still; of equal sizes, the fewest rows
    // and then the fewest empty cells.
    for (const Case& c :
         {Case{0, 1, 1}, Case{3, 3, 1}, Case{4, 4, 1}, Case{5, 3, 1}, Case{8, 4, 1}, Case{9, 5, 1020.0f / 1220},
          Case{11, 4, 540.0f / 720}, Case{12, 4, 540.0f / 720}, Case{16, 6, 1020.0f / 1470}}) {
        // A row of n tiles is 250n - 30 wide. Nine in two rows need five columns and 1220, a scale
        // of 0.84, which beats three rows at 540 / 720. Eleven in two rows would need six columns
        // and 1470, a scale of 0.69, so three rows at 0.75 win. Five use three columns because
        // four would leave three cells empty instead of one. No tiles still give one column.
        const TileFit fit = TileFit::For(c.count, {220, 220}, {30, 30}, {1020, 540});
        EXPECT_EQ(fit.Columns, c.columns) << c.count;
        EXPECT_NEAR(fit.Scale, c.scale, 1e-4f) << c.count;
    }
}

TEST_F(WidgetTest, AFittedGridKeepsEveryTileInsideItsBox) {
    Build(R"({ rect: { size: [500, 200] },
               /Grid: { rect: "fill", GridLayoutGroup: { CellSize: [100, 100], Spacing: [10, 10] }, TileGridFitter: {},
                        /Tile: { rect: {} } } })");
    const auto grid = Part("Grid");
    // The loop starts at 1 because the tile being copied is itself the first of the twelve.
    for (int i = 1; i < 12; ++i) engine::Instantiate(Part("Grid/Tile")->GetSceneObject(), grid);
    Step();
    // Twelve in a box of 500 by 200: two rows of six at 500 / 650 of their size.
    EXPECT_NEAR(grid->LocalScale().x, 500.0f / 650, 1e-4f);
    const Rect box = engine::AsRect(*m_Root->GetTransform())->GetRect();
    for (const auto& tile : grid->Children()) {
        // Corners are taken through world space into the root's own space, so the grid's scale is
        // included in the comparison with the box. The 0.01 allows for rounding.
        for (const Vector3& corner : engine::AsRect(*tile)->WorldCorners()) {
            const Vector3 local = m_Root->GetTransform()->InverseTransformPoint(corner);
            EXPECT_GE(local.x, box.XMin() - 0.01f);
            EXPECT_LE(local.x, box.XMax() + 0.01f);
            EXPECT_GE(local.y, box.YMin() - 0.01f);
            EXPECT_LE(local.y, box.YMax() + 0.01f);
        }
    }
    // Fewer tiles grow back to their own size.
    for (int i = 0; i < 9; ++i) grid->Children()[i]->GetSceneObject()->SetActive(false);
    Step();
    // The nine inactive tiles no longer count. The three left need 320 by 100, which fits without
    // scaling.
    EXPECT_EQ(grid->LocalScale().x, 1);
}

TEST_F(WidgetTest, FocusIsLostBeforeItIsGained) {
    using Message = UIClosestRectRouter::Message;
    std::vector<std::string> heard;
    // The listeners are registered before the router is built, because A gains focus during the
    // frame that Build runs.
    Message::RegisterAction(Message::Type::OnGainedCenterFocus,
                            [&](const Message::Data& data) { heard.push_back("+" + data.Transform->Name()); });
    Message::RegisterAction(Message::Type::OnLostCenterFocus,
                            [&](const Message::Data& data) { heard.push_back("-" + data.Transform->Name()); });
    const auto router =
        Build<UIClosestRectRouter>(R"({ rect: {}, UIClosestRectRouter: { UseSelfIfNull: true, Transforms: ["A", "B"] },
                                                       /A: { rect: { x: 10 } }, /B: { rect: { x: 50 } } })");
    // A was nearer to the centre at 10 against 50; at -90 it is farther away than B, so focus
    // passes over.
    Part("A")->SetAnchoredPosition({-90, 0});
    Step();
    // Both go in one call, so B's loss is the last message and focus does not pass back to A on
    // the way.
    router->RemoveTransforms({Part("A"), Part("B")});
    EXPECT_THAT(heard, ElementsAre("+A", "-A", "+B", "-B"));
}

TEST_F(WidgetTest, ARadialButtonSelectsBySlidingOrByTwoTaps) {
    const auto button = Build<RadialButton>(R"({ rect: {}, Image: {}, RadialButton: { ItemTemplate: "Item" },
        /Item: { rect: {}, active: false, RadialButtonItem: { ItemParent: "." } } })");
    const std::vector<Ref<IRadialButtonData>> choices{New<Choice>(), New<Choice>(), New<Choice>()};
    std::vector<Ref<IRadialButtonData>> selected;
    button->Setup(choices, [&](const Ref<IRadialButtonData>& choice) { selected.push_back(choice); });
    const Vector2 middle = test::ScreenPointOf(button);

    // The press is held while time runs and the finger moves, making one sliding gesture; the loop
    // below opens the button with a separate tap instead.
    test::PressAt(middle);
    StepFor(0.3f);
    test::MoveTo(middle + Vector2(200, 0));
    test::ReleaseAt(middle + Vector2(200, 0));
    for (const Vector2& second : {Vector2(0, -200), Vector2(-400, 0)}) {
        test::TapAt(middle);
        StepFor(0.3f);
        test::TapAt(middle + second);
        StepFor(0.3f);
        EXPECT_EQ(Shown(*button->GetTransform()), "");
    }
    // Three gestures yield two choices, so one of them closes the button without selecting
    // anything.
    EXPECT_THAT(selected, ElementsAre(choices[1], choices[2]));
}

TEST_F(WidgetTest, WorldObjectsFollowTheirAnchorAndAreReused) {
    AddCamera();
    const auto manager = Build<WorldUIManager>("{ WorldUIManager: {} }");
    const auto original = test::BuildTemplate("{ rect: {}, Marker: { Offset: [0, 2, 0] }, /S: { WorldUIScaler: {} } }")
                              ->GetComponent<Marker>();
    const auto anchor = SceneObject::Create("Anchor")->GetTransform();
    const auto first = manager->GetOrCreateUIElement(original, anchor);
    // The first element is still in use, so a second request makes another; once the first is torn
    // down, the next request hands the same object out again.
    EXPECT_NE(manager->GetOrCreateUIElement(original, anchor), first);
    first->Teardown();
    EXPECT_EQ(manager->GetOrCreateUIElement(original, anchor), first);

    anchor->SetPosition({0, 0, 20});
    Step(2);
    // The element sits at the anchor plus its offset, (0, 0, 20) + (0, 2, 0).
    EXPECT_THAT(first->GetTransform()->Position(), Near(Vector3(0, 2, 20)));
    EXPECT_THAT(first->GetTransform()->Find("S")->LocalScale(), Near(Vector3(2)));
}

TEST_F(WidgetTest, APooledObjectIsListedOnceByEachManagerThatSpawnsIt) {
    AddCamera();
    // It plays for seconds after each spawn, so its pooled instance stays in use.
    const auto original = test::BuildTemplate(R"({ rect: {}, Marker: { Offset: [0, 2, 0] }, CanvasGroup: {},
        UIAlphaAnimationHandler: { Target: ".", Trigger: "OnEnable", Animation: { ContentDuration: 5 } } })")
                              ->GetComponent<Marker>();
    const auto anchor = SceneObject::Create("Anchor")->GetTransform();
    auto manager = Build<WorldUIManager>("{ WorldUIManager: {} }");
    const auto first = manager->GetOrCreatePooled(original, anchor);
    ASSERT_TRUE(first);
    anchor->SetPosition({0, 0, 20});
    Step();
    EXPECT_THAT(first->GetTransform()->Position(), Near(Vector3(0, 2, 20)));

    // The effect pool keeps its instance through the change of manager; the new one lists it and moves it.
    Core::FXManager::ProtectInstancesFromParentDestruction();
    engine::DestroyImmediate(m_Root);
    manager = Build<WorldUIManager>("{ WorldUIManager: {} }");
    const auto again = manager->GetOrCreatePooled(original, anchor);
    ASSERT_EQ(again, first);
    // The anchor moves to a new depth, so reaching 10 proves that the new manager moves the object
    // and that 20 is not left over from the old one.
    anchor->SetPosition({0, 0, 10});
    Step();
    EXPECT_THAT(again->GetTransform()->Position(), Near(Vector3(0, 2, 10)));

    const auto other = test::BuildObject("{ WorldUIManager: {} }", m_Canvas)->GetComponent<WorldUIManager>();
    other->DestroyUIElement(again);
    EXPECT_TRUE(again) << "only the manager that lists an object destroys it";
    manager->DestroyUIElement(again);
    // The object is gone after the next frame, so the reference is tested after a step.
    Step();
    EXPECT_FALSE(again);
}

TEST_F(WidgetTest, AZoneAmountFollowsItsAnchorUntilItIsTornDownThoughItsEffectIsFree) {
    AddCamera();
    const auto original =
        test::BuildTemplate("{ rect: {}, ZoneTextAmount: { Offset: [0, 1, 0] } }")->GetComponent<ZoneTextAmount>();
    const auto anchor = SceneObject::Create("Anchor")->GetTransform();
    const auto manager = Build<WorldUIManager>("{ WorldUIManager: {} }");
    const auto amount = manager->GetOrCreatePooled(original, anchor);
    ASSERT_TRUE(amount);
    // Two depths in separate frames show that the amount keeps following and is not merely placed
    // once.
    for (const float z : {5.0f, 10.0f}) {
        anchor->SetPosition({0, 0, z});
        Step();
        EXPECT_THAT(amount->GetTransform()->Position(), Near(Vector3(0, 1, z)));
    }
    amount->Teardown();
    anchor->SetPosition({0, 0, 20});
    Step();
    // After the teardown the amount stays at the last followed depth, 10, although the anchor is
    // now at 20.
    EXPECT_THAT(amount->GetTransform()->Position(), Near(Vector3(0, 1, 10)));
}

TEST_F(WidgetTest, TheFrameUpdateMovesExactlyTheObjectsInUseAsTheyComeAndGo) {
    AddCamera();
    const auto manager = Build<WorldUIManager>("{ WorldUIManager: {} }");
    const auto original = test::BuildTemplate("{ rect: {}, Marker: { Offset: [0, 1, 0] }, WorldUIBillboard: {} }")
                              ->GetComponent<Marker>();
    const auto anchor = SceneObject::Create("Anchor")->GetTransform();
    // Enough objects for the update's marks to span more than one word.
    std::vector<Ref<Marker>> markers;
    for (int i = 0; i < 70; ++i) markers.push_back(manager->GetOrCreateUIElement(original, anchor));
    // In use means within 0.0001 of the anchor plus the offset. A torn-down marker keeps its old
    // place, so it fails this as soon as the anchor has moved.
    const auto follows = [&](const Ref<Marker>& marker) {
        return engine::Distance(marker->GetTransform()->Position(), anchor->Position() + Vector3(0, 1, 0)) < 1e-4f;
    };

    // With 64 marks to a word, 3 lies in the first word and 65 in the second, between neighbours
    // that must keep moving.
    markers[3]->Teardown();
    markers[65]->Teardown();
    anchor->SetPosition({0, 0, 5});
    Step();
    EXPECT_FALSE(follows(markers[3]));
    EXPECT_TRUE(follows(markers[64]) && follows(markers[66]) && follows(markers[0]));

    // Destroying an object moves the later ones up the list; they and a reused object are still moved.
    manager->DestroyUIElement(markers[10]);
    Step();
    EXPECT_FALSE(markers[10]);
    // Of the two free markers the earlier one in the list is handed out first; 65 stays free and
    // still until the next request.
    EXPECT_EQ(manager->GetOrCreateUIElement(original, anchor), markers[3]);
    anchor->SetPosition({0, 0, 9});
    Step();
    EXPECT_TRUE(follows(markers[3]) && follows(markers[11]) && follows(markers[69]));
    EXPECT_FALSE(follows(markers[65]));
    EXPECT_EQ(manager->GetOrCreateUIElement(original, anchor), markers[65]);
    Step();
    EXPECT_TRUE(follows(markers[65]));

    // A billboard that has turned turns again when the camera does, and when it is turned from outside.
    const auto camera = engine::Camera::Main()->GetTransform();
    camera->SetRotation(engine::Euler(30, 0, 0));
    Step();
    EXPECT_THAT(markers[0]->GetTransform()->Rotation(), Near(engine::Euler(30, 0, 0)));
    markers[0]->GetTransform()->SetRotation(engine::Euler(0, 45, 0));
    Step();
    EXPECT_THAT(markers[0]->GetTransform()->Rotation(), Near(engine::Euler(30, 0, 0)));
    // Turning the parent turns the markers with it in world space, so the billboard has to face
    // the camera again although neither it nor the camera was turned directly.
    manager->GetTransform()->SetRotation(engine::Euler(0, 90, 0));
    Step();
    EXPECT_THAT(markers[0]->GetTransform()->Rotation(), Near(engine::Euler(30, 0, 0)));
}

TEST_F(WidgetTest, ProjectedElementsAreDrawnFromFarToNear) {
    AddCamera();
    const auto manager = Build(R"({ rect: "fill", "Core.UI.WorldUIManager": {},
        /Pinned: { WorldUIBehaviour: { mZSortPriority: 1, mLocalPosition: [0, 0, 50] } },
        /Near: { WorldUIBehaviour: { mLocalPosition: [0, 0, 5], mWorldSize: [2, 1] } },
        /Far: { WorldUIBehaviour: { mLocalPosition: [0, 0, 20] } } })");
    // The children are reordered by depth, so the one at 20 comes before the one at 5. Pinned is
    // the farthest at 50, but its higher priority puts it last, to be drawn on top.
    EXPECT_EQ(Shown(*manager), "Far Near Pinned");
    // Near is four times closer, 20 / 5, and its world width is set to 2, which together make it
    // eight times as wide on screen.
    EXPECT_NEAR(Part("Near")->Size().x, 8 * Part("Far")->Size().x, 0.1f);
}

} // namespace
