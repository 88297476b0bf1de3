#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/gui/gui_style.h"
#include "engine/reflect/type.h"
#include "items/inventory.h"

namespace engine {
class Type;
}

class CheatMenuTab;

/// The order of the pages in the cheat menu's list, lowest first.
struct CheatMenuPriority {
    static constexpr int DevStart = -1010;
    static constexpr int DebugOptions = -100;
    static constexpr int Tutorial = -90;
    static constexpr int Features = -85;
    static constexpr int QA = -75;
    static constexpr int LiveOps = -70;
    static constexpr int PlayTest = -66;
    static constexpr int Default = 0;
    static constexpr int Account = 0, Movement = 0, Gear = 0, Abilities = 0, Ultimate = 0, Sdks = 0, Stats = 0,
                         Promote = 0, Dispenser = 0, Talents = 0, Store = 0, Dash = 0, Outfits = 0, DebugFunctions = 0,
                         Events = 0, Challenges = 0, Offers = 0, Mails = 0;
};

/// One page of the cheat menu. The menu makes each registered concrete page once, with its default constructor, and
/// draws the shown one in every pass of the immediate-mode GUI; the page acts inside that drawing.
class CheatMenuPage : public virtual Object {
    QUOR_TYPE(CheatMenuPage);

public:
    using Tabs = std::vector<Ref<CheatMenuTab>>;

    virtual std::string Name() const = 0;
    /// Draws the page's sections in order.
    virtual void DrawGUI();
    /// Once, right after the page was made, with its sections.
    virtual void OnInitialize(Tabs tabs) { m_Tabs = std::move(tabs); }
    virtual void OnBecameActive() {}
    /// After the menu has closed on this page.
    virtual void OnPostClose() {}
    virtual int Priority() const { return CheatMenuPriority::Default; }
    /// In the hub, a battle or the sandbox.
    virtual bool IsAvailable() const;

    /// The page's request that the menu close after this pass.
    bool CloseMenu = false;

    static const engine::GuiStyle& SmallStyle();
    static const engine::GuiStyle& SmallButtonStyle();
    static const engine::GuiStyle& ExtraSmallButtonStyle();
    /// A switch drawn as a row that shows its state with a bullet: a button in `RowStyle`.
    static const engine::GuiStyle& RowStyle();
    static std::string BulletRow(bool on, std::string_view name);

    static void DrawChallenge(std::string_view displayID, std::string_view id, int32_t progress, int32_t target,
                              bool isClaimable, std::string_view propertyID, std::string_view condition01,
                              std::string_view condition02,
                              const std::function<void(const std::string&, int32_t)>& setProgress = nullptr,
                              const std::function<void(const std::string&)>& claimChallenge = nullptr,
                              std::string_view additionalText = {});
    static void DrawChallenge(std::string_view id, int32_t progress, int32_t target, bool isClaimable,
                              std::string_view propertyID, std::string_view condition01, std::string_view condition02,
                              const std::function<void(const std::string&, int32_t)>& setProgress = nullptr,
                              const std::function<void(const std::string&)>& claimChallenge = nullptr,
                              std::string_view additionalText = {});

protected:
    /// Has the menu close once this pass is over.
    void Close() { CloseMenu = true; }
    /// Changes holdings on the device and on the server, as one signed transaction from the item source "Cheat".
    static void RouteTransaction(const Inventory& delta);
    /// Logs in again without a hotfix, keeping the device's state, so that the whole account is rebuilt from it.
    static void RequestLocalLogin();

    static int32_t IntField(int32_t value);
    int32_t IntField(std::string_view name, int32_t value, int maxLength = 1024) const;
    float FloatField(std::string_view name, float value) const;
    int32_t MinMaxIntField(int32_t value, int32_t min, int32_t max, int32_t increment, std::string_view label) const;
    float MinMaxFloatField(float value, float min, float max, float increment, std::string_view label) const;
    int32_t IntSlider(int32_t value, int32_t min, int32_t max, std::string_view label) const;
    int32_t DrawTimeBox(std::string_view name, int32_t value) const;
    void GameObjectOnOff(std::string_view name) const;
    void ShaderOnOff(std::string_view name) const;

    Tabs m_Tabs;
};

/// A collapsible section of a page, made once and handed to its page. It starts folded.
class CheatMenuTab : public virtual Object {
    QUOR_TYPE(CheatMenuTab);

public:
    /// The header and, while unfolded, the content.
    virtual void DrawGUI();
    /// The class of page that the section belongs to.
    virtual const engine::Type& CheatMenuPage() const = 0;
    virtual std::string Name() const = 0;

protected:
    virtual void DrawGUIInternal() = 0;

    bool m_Active = false;
};

/// A section of the pages of class `TPage`.
template <class TPage>
class CheatMenuTabT : public CheatMenuTab {
public:
    const engine::Type& CheatMenuPage() const override { return TypeOf<TPage>(); }
};
