/*
 * Keeps the option texts, the chosen index and the caption in step, and builds one clickable entry
 * per option by copying a template. A click on an entry reaches its owner through a weak
 * reference, sets the value there and closes the list. Changing the options rebuilds all entries,
 * while changing the value only refreshes the caption and raises the event.
 */
#include "engine/ui/controls/dropdown.h"

#include <algorithm>

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(engine::DropdownItem) {}

QUOR_REGISTER(engine::Dropdown) {
    QUOR_FIELDS(m_CaptionText, m_List, m_Content, m_ItemTemplate, m_Options, m_Value);
}

namespace engine {

void DropdownItem::Setup(const Ref<Dropdown>& owner, int index) {
    m_Owner = owner;
    m_Index = index;
}

void DropdownItem::OnPointerClick(const PointerEvent& event) {
    Button::OnPointerClick(event);
    const Ref<Dropdown> owner = m_Owner.Lock();
    if (!owner || !AcceptsInput()) return;
    owner->SetValue(m_Index);
    owner->Hide();
}

void Dropdown::Awake() {
    Button::Awake();
    if (m_ItemTemplate) m_ItemTemplate->GetSceneObject()->SetActive(false);
    if (m_List) m_List->SetActive(false);
    ShowCaption();
}

void Dropdown::ClearOptions() {
    m_Options.clear();
    m_Value = -1;
    RebuildItems();
    ShowCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    m_Options.insert(m_Options.end(), options.begin(), options.end());
    // The first options to arrive choose index 0 without raising `ValueChanged`. A later batch
    // leaves the choice alone, because appending keeps the earlier indices valid.
    if (m_Value < 0 && !m_Options.empty()) m_Value = 0;
    RebuildItems();
    ShowCaption();
}

void Dropdown::SetValue(int value) {
    // With three options, 7 becomes 2 and -4 becomes 0. An empty list is handled apart, as
    // std::clamp needs an upper bound that is not below the lower.
    const int clamped = m_Options.empty() ? -1 : std::clamp(value, 0, static_cast<int>(m_Options.size()) - 1);
    if (clamped == m_Value) return;
    m_Value = clamped;
    ShowCaption();
    ValueChanged(m_Value);
}

void Dropdown::Show() {
    m_Expanded = true;
    if (m_List) m_List->SetActive(true);
}

void Dropdown::Hide() {
    m_Expanded = false;
    if (m_List) m_List->SetActive(false);
}

void Dropdown::OnPointerClick(const PointerEvent& event) {
    Button::OnPointerClick(event);
    if (!AcceptsInput()) return;
    if (m_Expanded) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::ShowCaption() const {
    if (!m_CaptionText) return;
    m_CaptionText->SetText(m_Value >= 0 ? m_Options[static_cast<size_t>(m_Value)] : std::string());
}

void Dropdown::RebuildItems() {
    for (const Ref<SceneObject>& item : m_Items) Destroy(item);
    m_Items.clear();
    if (!m_ItemTemplate || !m_Content) return;
    for (size_t index = 0; index < m_Options.size(); ++index) {
        const Ref<DropdownItem> item = Instantiate(m_ItemTemplate, m_Content);
        const Ref<SceneObject> object = item->GetSceneObject();
        object->SetName(m_Options[index]);
        item->Setup(this, static_cast<int>(index));
        if (const Ref<Text> label = object->GetComponentInChildren<Text>(true)) label->SetText(m_Options[index]);
        // Awake switches the template off, so each copy is switched on here, once its owner, index
        // and label are set.
        object->SetActive(true);
        m_Items.push_back(object);
    }
}

} // namespace engine
