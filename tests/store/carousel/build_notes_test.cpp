#include <mutex>
#include <optional>

#include "content/bundles/content_abm.h"
#include "core/states/game_state_message.h"
#include "engine/base/format.h"
#include "engine/ui/graphics/text.h"
#include "liveops/news/news_manager.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "ui/menus/menu_manager.h"

namespace {

// The starter's update-notes row is a login card of its own; its welcome news need a key that this account lacks.
class BuildNotesTest : public AccountTest {
protected:
    void SetUp() override {
        LogIn();
        ASSERT_TRUE(test::StartStoreMenus());
        const auto hub = ContentABM::Instance()->LoadBundleList({"hub"});
        ASSERT_TRUE(StepUntil([&] { return hub->IsDone(); }));
        test::BuildObject(R"({ template: "MenuLoader", /CarouselMenu: { template: "CarouselMenu" } })");
        Step();
        m_Server.SetHandler([this](const ScriptedServer::Request& request) {
            const engine::Json body = engine::Json::Parse(request.Body);
            const std::string command = body.At("cmd").AsString();
            if (command == "batch.process") {
                const engine::Json& stamp = body.At("payload").At("cmds").Items().back().At("payload").At("payload_ts");
                return ScriptedServer::Reply{R"({"payload":{},"last_payload_ts":)" + stamp.Dump() + "}"};
            }
            if (command != "mail.getNote") return ScriptedServer::Reply{R"({"payload":{}})"};
            std::lock_guard lock(m_Mutex);
            if (!m_Notes) return ScriptedServer::Reply{.Body = "", .Status = 503};
            return ScriptedServer::Reply{Concat(R"({"payload":{"Message":{"messageId":"BuildNotes","title":")",
                                                *m_Notes, R"("},"Content":""}})")};
        });
        const auto news = Director::GetOrCreate<NewsManager>();
        news->OnPostCreate();
    }

    void Serve(std::optional<std::string> title) {
        std::lock_guard lock(m_Mutex);
        m_Notes = std::move(title);
    }

    /// The way into the hub after a login: the notes are asked as it starts, the cards walked once it is there.
    void ArriveInHub() {
        const size_t asked = Sent("mail.getNote").size();
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        // A new session sends the queued offline commands first; an arrival that asks nothing waits the 3 seconds out.
        (void)StepUntil([&] { return Sent("mail.getNote").size() > asked; }, 3);
        Settle();
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        StepFor(0.6f);
    }

    /// The title on the notes' page, if it is open.
    static std::string NotesShown() {
        Ref<CarouselMenu> menu;
        if (!MenuManager::Instance()->TryGetOpenMenu(menu) || !menu->Widget()) return {};
        const auto title = menu->Widget()->GetSceneObject()->GetTransform()->Find("Banner/Title");
        return title ? title->GetSceneObject()->GetComponent<engine::Text>()->GetText() : "?";
    }

    static void CloseNotes() {
        Ref<CarouselMenu> menu;
        ASSERT_TRUE(MenuManager::Instance()->TryGetOpenMenu(menu));
        menu->OnCallToAction(
            {.Widget = menu->Widget(), .Response = CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow});
        StepFor(0.6f);
    }

    std::mutex m_Mutex;
    /// None while the server fails the request.
    std::optional<std::string> m_Notes;
};

TEST_F(BuildNotesTest, AFailedRequestIsSentAgainAtTheNextArrivalAndTheNotesComeOnceInTheRun) {
    ArriveInHub();
    EXPECT_EQ(Sent("mail.getNote").size(), 1u);
    EXPECT_EQ(NotesShown(), "") << "the card waits for the notes";
    (void)TakeErrors(); // the failure ends the session, as any failed online request does
    StartSession();

    Serve("Version 2");
    ArriveInHub();
    ASSERT_EQ(Sent("mail.getNote").size(), 2u) << "the failure left the notes to be asked again";
    const engine::Json payload = Sent("mail.getNote").back().At("payload");
    EXPECT_TRUE(payload.Find("version") && payload.Find("lang"));
    EXPECT_EQ(NotesShown(), "Version 2");
    CloseNotes();

    ArriveInHub();
    EXPECT_EQ(Sent("mail.getNote").size(), 2u) << "shown once: not asked again in this run";
    EXPECT_EQ(NotesShown(), "");
}

TEST_F(BuildNotesTest, NotesWithoutTitleOrBodyShowNothingAndAreNotAskedAgain) {
    Serve("");
    ArriveInHub();
    EXPECT_EQ(Sent("mail.getNote").size(), 1u);
    EXPECT_EQ(NotesShown(), "");
    ArriveInHub();
    EXPECT_EQ(Sent("mail.getNote").size(), 1u) << "tried once in this run";
    EXPECT_EQ(NotesShown(), "");
}

} // namespace
