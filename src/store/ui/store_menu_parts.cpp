/*
 * Gives behaviour to the parts that the store menu spawns: tabs, headers, rows and the checkmark.
 * Setup binds a tab or header to a group, and a pressed tab passes its group to the callback from
 * Setup.
 */
#include "store/ui/store_menu_parts.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/exchange/cost_button.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_visuals.h"

QUOR_REGISTER(StoreMenuTab) {
    QUOR_FIELDS(m_Button, m_NameTexts);
}
QUOR_REGISTER(StoreMenuHeader) {
    QUOR_FIELDS(m_NameTexts, m_Content);
}
QUOR_REGISTER(StoreMenuRowLayout) {
    QUOR_FIELDS(m_Parent);
}
QUOR_REGISTER(StoreCheckmark) {}
QUOR_REGISTER(StoreMenuTabItemWidgetPool) {}
QUOR_REGISTER(StoreMenuHeaderWidgetPool) {}
QUOR_REGISTER(StoreMenuStoreItemWidgetPool) {}

namespace {

void ShowName(const std::vector<Ref<engine::Text>>& texts, const Ref<StoreGroupData>& group) {
    // Logged and left at that: the texts keep what they showed before.
    if (!group) {
        Core::DebugUtil::Error("Invalid StoreTabData");
        return;
    }
    const std::string name = group->LocalizedName();
    for (const auto& text : texts) {
        if (text) text->SetText(name);
    }
}

} // namespace

void StoreMenuTab::Awake() {
    if (!m_Button) return;
    // Both states report a press, so pressing the tab that is already active still scrolls back to
    // its group.
    m_Button->RegisterOnActivePressed(Bind(this, &StoreMenuTab::OnPressed));
    m_Button->RegisterOnInactivePressed(Bind(this, &StoreMenuTab::OnPressed));
}

void StoreMenuTab::Setup(const Ref<StoreGroupData>& group, const ClickDelegate& onClick) {
    // Overwrites group and callback, so a reused tab carries nothing over from its last use.
    m_Data = group;
    m_OnClick = onClick;
    ShowName(m_NameTexts, group);
}

void StoreMenuTab::OnPressed() {
    if (m_OnClick) m_OnClick(m_Data);
}

void StoreMenuHeader::Setup(const Ref<StoreGroupData>& group) {
    m_Data = group;
    if (group) GetSceneObject()->SetName(group->LocalizedName() + "Tab");
    ShowName(m_NameTexts, group);
}

Ref<engine::RectTransform> StoreMenuHeader::Content() const {
    // Without a content object of its own, the header itself takes the items.
    return m_Content ? m_Content : GetComponent<engine::RectTransform>();
}

bool StoreMenuRowLayout::CanAdd(const StoreRowLayoutData& layout) const {
    // Compares addresses: an equal copy of the layout does not match. With a maximum of 3, counts
    // 0 to 2 accept and 3 refuses.
    return m_Data.Get() == &layout && m_CurrentItemCount < layout.MaxItemCount();
}

Ref<engine::RectTransform> StoreMenuRowLayout::Parent() const {
    return m_Parent ? m_Parent : GetComponent<engine::RectTransform>();
}

void StoreCheckmark::SetButtonInput(bool on) const {
    // Climbs from the parent and stops at the nearest cost button; with none above, nothing
    // happens.
    for (Ref<engine::Transform> node = GetTransform()->Parent(); node; node = node->Parent()) {
        if (const auto button = node->GetSceneObject()->GetComponent<CostButton>()) {
            button->SetEnabled(on);
            return;
        }
    }
}
