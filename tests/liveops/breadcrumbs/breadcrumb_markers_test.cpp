/*
 * Drives breadcrumb markers on UI buttons and checks which state's marker object is shown as
 * breadcrumbs change. The fixture prepares tables, account, feature manager and canvas, and
 * MakeMarker builds a button in a chosen mode. A test then changes breadcrumbs, calls Step to let
 * the pending evaluation run, and reads the result through Shown. Without that Step the markers
 * still show their earlier state.
 */
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/ui_feature_controller.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/parked_state.h"
#include "support/ui.h"

using State = UIBreadcrumbBehaviour::BreadcrumbState;

namespace {

/// A list item that answers for itself, and counts how often it is asked.
class CountingItem : public engine::Behaviour, public IBreadcrumbItem {
    QUOR_TYPE(CountingItem);

public:
    bool GetState(std::string_view stateName) const override {
        ++Asked;
        return stateName == On;
    }

    // Mutable because GetState is const yet has to count its calls.
    mutable int Asked = 0;
    std::string On;
};

} // namespace

QUOR_REGISTER(CountingItem) {}

namespace {

// Both rows use the same comparison with different thresholds: a key at 0 meets 0 and opens
// FtTk_Open, but falls short of 1 and leaves FtTk_Shut locked.
const std::string Features =
    "ID,Enabled,ConditionType,FeatureStatus,ConditionKey,ConditionValue\n"
    "FtTk_Open,T,KeyCGreaterEqual,Locked,Key_Open,0\n"
    "FtTk_Shut,T,KeyCGreaterEqual,Locked,Key_Shut,1\n";

struct BreadcrumbMarkersTest : AccountTest {
    BreadcrumbMarkersTest() {
        test::LoadAccountTables({{"FeatureTokenData", Features}});
        test::CreateAccount();
        // Called for its effect alone, after the feature table and the account are in place.
        FeatureManager::Instance();
        test::EnterParkedState(GameState::MainMenu);
        m_Canvas = test::CreateCanvas();
    }

    /// A marker of these states, asking in `mode`; with a feature, bound to it.
    Ref<UIBreadcrumbBehaviour> MakeMarker(UIBreadcrumbBehaviour::Type mode, std::vector<std::string> states,
                                          const std::string& feature = {}) {
        const auto object = engine::SceneObject::Create("Button", m_Canvas);
        // The button stays inactive until its components and fields are complete, so the marker
        // does not become active half configured.
        object->SetActive(false);
        if (!feature.empty()) test::SetField(*object->AddComponent<UIFeatureController>(), "m_FeatureDataID", feature);
        const auto marker = object->AddComponent<UIBreadcrumbBehaviour>();
        std::vector<State> list;
        // The template takes the name of its state, which lets Shown identify the state from the
        // marker object's name.
        for (const std::string& name : states) list.push_back({name, test::BuildTemplate("{ rect: {} }", name)});
        test::SetField(*marker, "m_States", list);
        test::SetField(*marker, "m_Type", mode);
        test::SetField(*marker, "m_Tags", std::vector<std::string>{"Menu_Gear"});
        if (mode == UIBreadcrumbBehaviour::Type::Infer) {
            // Each Infer marker replaces m_Item, so a test can count calls only for the one it
            // made last.
            m_Item = object->AddComponent<CountingItem>();
            test::SetField(*marker, "m_InferTarget", object);
        }
        object->SetActive(true);
        return marker;
    }

    static std::string Shown(const Ref<UIBreadcrumbBehaviour>& marker) {
        return marker->Marker() ? marker->Marker()->Name() : "(none)";
    }

    Ref<engine::RectTransform> m_Canvas;
    Ref<CountingItem> m_Item;
};

TEST_F(BreadcrumbMarkersTest, TheFirstStateOnInTheListIsShown) {
    const auto availableFirst = MakeMarker(UIBreadcrumbBehaviour::Type::Tags, {"Available", "New"});
    const auto newFirst = MakeMarker(UIBreadcrumbBehaviour::Type::Tags, {"New", "Available"});
    const auto one = MakeMarker(UIBreadcrumbBehaviour::Type::ID, {"AvailableFusion"});
    one->SetBreadcrumbId("sword");
    // The two flags are new and available, in that order. With both on, list order alone decides
    // between the first two markers.
    const auto crumb = Breadcrumb::GetOrCreate("sword", true, true, {"Menu_Gear"});
    Step();
    EXPECT_EQ(Shown(availableFirst), "Available");
    EXPECT_EQ(Shown(newFirst), "New");
    // The crumb's ID matches, but this marker lists only AvailableFusion, which is not on yet.
    EXPECT_EQ(Shown(one), "(none)");

    crumb->SetState("AvailableFusion", true);
    crumb->SetIsAvailable(false);
    Step();
    EXPECT_EQ(Shown(availableFirst), "New");
    EXPECT_EQ(Shown(one), "AvailableFusion");

    // The same state keeps its marker, unless forced; no state leaves none.
    const Ref<engine::SceneObject> before = newFirst->Marker();
    // Other is in no marker's list, so this change prompts an evaluation whose outcome is the same
    // state.
    crumb->SetState("Other", true);
    Step();
    EXPECT_EQ(newFirst->Marker(), before);
    newFirst->ForceUpdate();
    Step(2);
    EXPECT_NE(newFirst->Marker(), before);
    // The reference turns empty because the old marker object was destroyed, not merely hidden.
    EXPECT_FALSE(before);
    QuorAccount::Breadcrumbs()->Remove("sword");
    Step();
    EXPECT_EQ(Shown(newFirst), "(none)");
    EXPECT_EQ(newFirst->ShownState(), "");
}

TEST_F(BreadcrumbMarkersTest, ChangesInOneFrameAreEvaluatedOnceAtItsEnd) {
    const auto marker = MakeMarker(UIBreadcrumbBehaviour::Type::Infer, {"Available", "New"});
    // Lets the marker's initial evaluation pass, so that the count starts from zero afterwards.
    Step();
    m_Item->Asked = 0;
    m_Item->On = "New";
    const auto crumb = Breadcrumb::GetOrCreate("any", false, false);
    crumb->SetIsNew(true);
    crumb->SetIsAvailable(true);
    EXPECT_EQ(m_Item->Asked, 0);
    Step();
    // One pass asks for Available, gets false, then asks for New and stops: 2 calls. A pass for
    // each of the two setters would have made 4.
    EXPECT_EQ(m_Item->Asked, 2);
    EXPECT_EQ(Shown(marker), "New");

    // New tags wait for the next change.
    const auto tagged = MakeMarker(UIBreadcrumbBehaviour::Type::WaitToBeSet, {"New"});
    // The marker's tag is still Menu_Gear from MakeMarker, which this crumb does not carry.
    Breadcrumb::GetOrCreate("hat", true, false, {"Menu_Hats"});
    Step();
    EXPECT_EQ(Shown(tagged), "(none)");
    // SetTags does not schedule an evaluation by itself, so the matching crumb stays unshown until
    // ForceUpdate.
    tagged->SetTags({"Menu_Hats"});
    Step();
    EXPECT_EQ(Shown(tagged), "(none)");
    tagged->ForceUpdate();
    Step();
    EXPECT_EQ(Shown(tagged), "New");
    EXPECT_THROW(tagged->SetBreadcrumbId(""), engine::ArgumentException);
}

TEST_F(BreadcrumbMarkersTest, AMarkerOfALockedFeatureKeepsWhatItShowed) {
    const auto open = MakeMarker(UIBreadcrumbBehaviour::Type::Tags, {"New"}, "FtTk_Open");
    const auto shut = MakeMarker(UIBreadcrumbBehaviour::Type::Tags, {"New"}, "FtTk_Shut");
    // A feature ID without a row in the table does not hold the marker back; it behaves like the
    // open one.
    const auto unbound = MakeMarker(UIBreadcrumbBehaviour::Type::Tags, {"New"}, "FtTk_NoSuchRow");
    Breadcrumb::GetOrCreate("sword", true, false, {"Menu_Gear"});
    Step();
    EXPECT_EQ(Shown(open), "New");
    // The locked marker had shown nothing before the crumb appeared, so nothing is what it keeps.
    EXPECT_EQ(Shown(shut), "(none)");
    EXPECT_EQ(Shown(unbound), "New");
}

} // namespace
