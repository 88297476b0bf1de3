#pragma once

#include "ui/menus/menu_kinds.h"

namespace engine {
class Button;
class Text;
} // namespace engine

/// What a confirm panel says and does.
class IConfirmMenudata : public IMenuData {
public:
    virtual std::string Title() const = 0;
    virtual std::string Description() const = 0;
    /// May be empty.
    virtual Delegate<void()> Callback() const = 0;
    virtual bool IsAutoClose() const = 0;
};

/// What `BaseConfirmPanel` is for every record.
class ConfirmPanel : public PopupMenu {
    QUOR_TYPE(ConfirmPanel);

protected:
    void Fill(const Ref<IConfirmMenudata>& data);
    /// Runs before the record's callback. This one switches the button off and closes the panel.
    virtual void OnConfirmClicked();

    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Button> m_ConfirmButton;

private:
    void Confirm(const IConfirmMenudata& data);
};

/// The base of a popup with one confirm button; `T` is an `IConfirmMenudata`.
template <class T>
class BaseConfirmPanel : public PopupMenuT<T, ConfirmPanel> {
protected:
    void OnOpen(const Ref<T>& menuData) override { this->Fill(menuData); }
};
