#pragma once

#include <optional>
#include <string>

#include "engine/scene/behaviour.h"
#include "ui/menus/menu_kinds.h"

/// What every menu that pauses the action does when it opens and closes, whatever its record.
namespace BattleMenuSteps {
/// Lets input through, and has the hero play the node, if there is one.
void Opened(const std::optional<std::string>& playNodeOnOpen);
/// Lets input through, and plays the closing node, or else puts the hero back to its usual behaviour.
void Closed(const std::optional<std::string>& playNodeOnOpen, const std::optional<std::string>& playNodeOnClose);
} // namespace BattleMenuSteps

/// The base of the full-screen menus of a run that stop the action while they are open (level-up, ability choices,
/// NPCs, pause). The hero plays a node of its own meanwhile.
template <class TData>
class BattleBaseMenu : public FullscreenMenuT<TData>, public IQueueableMenu {
public:
    void OnDequeued() override {}
    /// Empty plays nothing.
    virtual std::optional<std::string> PlayNodeOnOpen() const { return "InMenu"; }
    virtual std::optional<std::string> PlayNodeOnClose() const { return std::nullopt; }

protected:
    void OnOpen(const Ref<TData>& menuData) override {
        BattleMenuSteps::Opened(PlayNodeOnOpen());
        OnOpenInternal(menuData);
    }
    void OnClosed() override {
        BattleMenuSteps::Closed(PlayNodeOnOpen(), PlayNodeOnClose());
        OnClosedInternal();
    }
    virtual void OnOpenInternal(const Ref<TData>& menuData) {}
    virtual void OnClosedInternal() {}
};

/// A panel that the battle HUD shows for one kind of run (the campaign panel, the zones panel of event runs).
class BattleSubMenuBase : public engine::Behaviour {
    QUOR_TYPE(BattleSubMenuBase);

public:
    /// Whether the HUD shows its readouts while this panel is current.
    virtual bool ShowReadout() const = 0;
    virtual void OnOpen() = 0;
    virtual void OnClosed() = 0;
};
