#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_kinds.h"

class UberButton;

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

/// One card of a feature's help: an image, a title and a description.
class HowToData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(HowToData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& PrimaryImage() const { return m_PrimaryImage; }
    std::string LocalizedTitle() const;
    std::string LocalizedDescription() const;

private:
    std::string m_GroupID;
    std::string m_PrimaryImage;
    /// Not shown.
    std::string m_SecondaryImage;
    std::string m_TitleLoc;
    std::string m_DescriptionLoc;
};

/// The help groups, each a collection of cards in data order.
class HowToDB : public DataBaseWithCollectionBin<HowToDB, HowToData> {};

class HowToPopupData : public AnalyticsMenuData {
public:
    explicit HowToPopupData(std::string groupID) : GroupID(std::move(groupID)) {}

    std::string GroupID;
};

class HowToListItem : public engine::Behaviour {
    QUOR_TYPE(HowToListItem);

public:
    void Setup(const Ref<HowToData>& data);

private:
    Ref<engine::Image> m_PrimaryImage;
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_DescriptionText;
    Ref<HowToData> m_Data;
};

/// Explains a feature with the cards of its help group, one under the other, with dividers between them.
class HowToPopup : public PopupMenuT<HowToPopupData> {
    QUOR_TYPE(HowToPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    /// Opens the help of a group: what a feature's how-to button does.
    static void Open(const std::string& groupID);

private:
    void OnInitialize() override;
    void OnOpen(const Ref<HowToPopupData>& data) override;
    void OnClosed() override;
    void CleanUp();

    std::vector<Ref<UberButton>> m_CloseButtons;
    Ref<HowToListItem> m_ExampleListItem;
    Ref<engine::SceneObject> m_ExampleSeparator;
    Ref<engine::Transform> m_ListItemParent;
    std::vector<Ref<HowToListItem>> m_ListItemInstances;
    std::vector<Ref<engine::SceneObject>> m_SeparatorInstances;
};
