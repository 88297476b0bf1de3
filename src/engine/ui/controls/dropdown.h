#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/ui/controls/button.h"

namespace engine {

class Dropdown;
class SceneObject;
class Text;

/// One entry of an open drop-down list: a press chooses it and closes the list.
class DropdownItem : public Button {
    QUOR_TYPE(DropdownItem);

public:
    void Setup(const Ref<Dropdown>& owner, int index);
    void OnPointerClick(const PointerEvent& event) override;

private:
    Weak<Dropdown> m_Owner;
    int m_Index = -1;
};

/// A choice among texts: a button that shows the chosen one, and that opens below it the list of all. The list is a
/// child kept inactive while closed; its entries are copies of an item template, each named after its text.
class Dropdown : public Button {
    QUOR_TYPE(Dropdown);

public:
    /// Raised with the new index when the choice changes, by the list or by `SetValue`.
    Event<int> ValueChanged;

    const std::vector<std::string>& Options() const { return m_Options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    /// -1 while there are no options.
    int Value() const { return m_Value; }
    /// Clamps it to the options.
    void SetValue(int value);
    bool IsExpanded() const { return m_Expanded; }
    void Show();
    void Hide();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;

private:
    void ShowCaption() const;
    void RebuildItems();

    Ref<Text> m_CaptionText;
    /// The list, with `m_ItemTemplate` as an inactive child of its content.
    Ref<SceneObject> m_List;
    Ref<Transform> m_Content;
    Ref<DropdownItem> m_ItemTemplate;
    std::vector<std::string> m_Options;
    std::vector<Ref<SceneObject>> m_Items;
    int m_Value = -1;
    bool m_Expanded = false;
};

} // namespace engine
