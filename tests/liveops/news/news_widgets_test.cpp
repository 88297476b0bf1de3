/*
 * Checks the news pages as a player meets them: built from a starter template, set up with a row
 * and a query source, then inspected or pressed. Page does the building and runs one step before a
 * test looks, and Shown tells whether a part of the page is visible. A button press comes back
 * through the callback given to Setup, which adds the response to m_Responses. The tables are
 * loaded before the login, and the menus and the hub bundle follow it.
 */
#include "liveops/news/news_widgets.h"

#include "account/prefs/account_prefs.h"
#include "content/bundles/content_abm.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "liveops/news/news_requirement_data.h"
#include "store/carousel/carousel_popup.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"

using Response = CarouselWidgetCallToActionInfo::CallToActionResponse;

namespace {

// An announcement that leads to the mail, and an article with only its second picture.
constexpr const char* News =
    R"(ID,Type,TitleLoc,ShowInMenu,LoginPopup,ExpiryTime,Variable01,Variable02,Variable03
Mail,Announcement,News_Welcome_Title,T,T,2099-01-01T00:00:00,,,AccountMailMenu
Pictures,Content,News_Gear_Title,T,T,2099-01-01T00:00:00,,Icon_Cur_Soft,)";

class NewsWidgetsTest : public AccountTest {
protected:
    void SetUp() override {
        test::LoadAccountTables({{"NewsData", News}, {"NewsRequirementData", "ID,Type\nNews_Always,AlwaysTrue"}});
        LogIn();
        ASSERT_TRUE(test::StartStoreMenus());
        // The load may take several steps, so setup waits for it before a test builds a page.
        const auto hub = ContentABM::Instance()->LoadBundleList({"hub"});
        ASSERT_TRUE(StepUntil([&] { return hub->IsDone(); }));
    }

    /// The row's page on that template, set up for a query from that source.
    template <class TWidget = NewsWidget>
    Ref<TWidget> Page(std::string_view page, std::string_view row, CarouselInfoSource source,
                      Ref<ICarouselMenu> parent = nullptr) {
        const auto widget = test::InstantiateStarter(page, m_Canvas)->GetComponent<TWidget>();
        widget->Setup(CarouselWidgetInfo(
            parent, New<CarouselInfoContext>(source, "na"), NewsDB::Get(std::string(row)),
            [this](const CarouselWidgetCallToActionInfo& info) { m_Responses.push_back(info.Response); }));
        Step();
        return widget;
    }

    // False means either that the path leads to nothing or that the part or one of its parents is
    // switched off; the result does not tell these apart.
    static bool Shown(const Ref<NewsWidget>& widget, std::string_view path) {
        const auto part = widget->GetTransform()->Find(path);
        return part && part->GetSceneObject()->ActiveInHierarchy();
    }

    Ref<engine::RectTransform> m_Canvas = test::CreateCanvas();
    std::vector<Response> m_Responses;
};

TEST_F(NewsWidgetsTest, APageMarksItsArticleSeenAndHasACloseButtonUnlessItIsInsideATabbedPopup) {
    EXPECT_FALSE(AccountPrefs::GetBool("Mail_NewsSeen"));
    // Setting the page up is enough to mark the article: nothing is pressed between the two checks
    // of the preference.
    const auto login = Page("NewsAnnouncementPage", "Mail", CarouselInfoSource::OnLogin);
    EXPECT_TRUE(AccountPrefs::GetBool("Mail_NewsSeen"));
    EXPECT_EQ(login->GetTransform()->Find("Banner/Title")->GetSceneObject()->GetComponent<engine::Text>()->GetText(),
              "Welcome, hero");
    EXPECT_TRUE(Shown(login, "Close")) << "a page that came by itself";
    EXPECT_FALSE(Shown(login, "Picture/Image")) << "the row names no picture";
    EXPECT_TRUE(Shown(login, "GoTo"));
    EXPECT_TRUE(Shown(Page("NewsAnnouncementPage", "Mail", CarouselInfoSource::OnPostBattle), "Close"));

    const auto popup = test::InstantiateStarter("CarouselPopup", m_Canvas)->GetComponent<CarouselPopup>();
    Step();
    // The next check rests on this: with the popup as parent, the page leaves out its close button
    // while the tab bar is there. The page is then built anew with the bar switched off.
    ASSERT_TRUE(popup->IsTabContainerActive());
    EXPECT_FALSE(Shown(Page("NewsAnnouncementMenuPage", "Mail", CarouselInfoSource::OnButtonClick, popup), "Close"))
        << "the popup's own close button serves";
    popup->GetTransform()->Find("SafeArea/Tabs")->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(Shown(Page("NewsAnnouncementMenuPage", "Mail", CarouselInfoSource::OnButtonClick, popup), "Close"))
        << "without its tab bar the popup shows no way out of the page";
}

TEST_F(NewsWidgetsTest, CloseRejectsAndGoToAcceptsAndQueuesTheAnnouncedMenu) {
    const auto page = Page<NewsAnnouncementWidget>("NewsAnnouncementPage", "Mail", CarouselInfoSource::OnLogin);
    page->OnCloseButton();
    EXPECT_EQ(page->Action(), CarouselAction::reject);
    // This press replaces the action that the first one left on the same page. Both presses answer
    // CloseWindow, so the action is what tells a refusal from an acceptance.
    page->OnGoToButton();
    EXPECT_EQ(page->Action(), CarouselAction::accept);
    EXPECT_EQ(m_Responses, (std::vector<Response>{Response::CloseWindow, Response::CloseWindow}));
    EXPECT_FALSE(MenuManager::Instance()->IsMenuQueueEmpty()) << "the mail menu waits in the queue";
}

TEST_F(NewsWidgetsTest, AnArticleShowsOnlyThePicturesItNames) {
    const auto page = Page("NewsContentPage", "Pictures", CarouselInfoSource::OnLogin);
    // The row fills in only Variable02, which belongs to the second picture; the first and third
    // are empty, so their slots stay hidden.
    EXPECT_FALSE(Shown(page, "SubImages/One"));
    EXPECT_TRUE(Shown(page, "SubImages/Two"));
    EXPECT_FALSE(Shown(page, "SubImages/Three"));
}

} // namespace
