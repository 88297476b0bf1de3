#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Text;
} // namespace engine

/// Tells the player, once for each run of the application and before the game proper, how much is to be downloaded.
class DownloadWarningWidget : public engine::Behaviour {
    QUOR_TYPE(DownloadWarningWidget);

public:
    bool IsShowing() const { return m_WarningContainer->GetSceneObject()->ActiveSelf(); }

private:
    void OnEnable() override { ShowContainer(false); }
    void Update() override;
    bool CanDecide() const;
    void ShowContainer(bool shown);

    static inline bool m_ShownOnce = false;

    std::string m_WarningLoc;
    Ref<engine::Text> m_WarningText;
    Ref<engine::RectTransform> m_WarningContainer;
    bool m_TextSet = false;
};
