/*
 * Sets the localized name and description of each ability into one card of the level-up menu, and
 * the name into one card of the wave pick, then compares the height each text prefers with the
 * height of its box, in English and in Korean. The same three text components are looked up once
 * and reused for every pairing, so each pass overwrites the texts of the one before.
 */
#include <gmock/gmock.h>

#include "combat/abilities/ability_data.h"
#include "engine/text/localizer.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "run/ui/ability_selection_popup.h"
#include "run/ui/level_up_menu.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"

namespace {

/// The level-up menu and the pick between waves of the starter content, with the shipped ability table and texts.
class AbilityCardTextTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::StartContent();
        test::LoadStarterTables();
        AddMenus(R"(/LevelUp: { template: "LevelUpMenu" }, /WavePick: { template: "AbilitySelectionPopup" })");
    }

    template <class TMenu>
    Ref<engine::Text> CardText(std::string_view path) const {
        // The path starts below the menu's own root. A path that leads nowhere gives null instead
        // of a crash, and the test's first assertion reports it.
        const auto found = Menu<TMenu>()->GetTransform()->Find(path);
        return found ? found->GetSceneObject()->template GetComponent<engine::Text>() : nullptr;
    }
};

TEST_F(AbilityCardTextTest, EveryAbilitysNameAndDescriptionFitItsCardInEveryLanguage) {
    const auto name = CardText<LevelUpMenu>("SafeArea/Cards/A/Name");
    const auto description = CardText<LevelUpMenu>("SafeArea/Cards/A/Description");
    // The pick between waves shows the name alone.
    const auto pickName = CardText<AbilitySelectionPopup>("SafeArea/Rows/First/Card/Name");
    ASSERT_TRUE(name && description && pickName);
    // With an empty table the loops below would pass without having measured anything.
    ASSERT_FALSE(AbilityDB::GetValues().empty());
    for (const char* language : {"English", "Korean"}) {
        // The language has to change before the texts are read, because the localized strings are
        // fetched again for each ability.
        engine::Localizer::SetCurrentLanguage(language);
        for (const Ref<AbilityData>& ability : AbilityDB::GetValues()) {
            SCOPED_TRACE(Concat(language, " ", ability->ID()));
            name->SetText(ability->LocalizedName());
            pickName->SetText(ability->LocalizedName());
            description->SetText(ability->LocalizedDescription());
            const Vector2 nameBox = name->GetRectTransform()->Size();
            const Vector2 descriptionBox = description->GetRectTransform()->Size();
            EXPECT_LE(name->PreferredHeight(), nameBox.y) << name->GetText();
            EXPECT_LE(pickName->PreferredHeight(), pickName->GetRectTransform()->Size().y) << name->GetText();
            EXPECT_LE(description->PreferredHeight(), descriptionBox.y) << description->GetText();
        }
    }
}

} // namespace
