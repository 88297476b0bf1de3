#pragma once

#include "engine/base/format.h"
#include "engine/gfx/screen.h"
#include "engine/ui/canvas.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/ui.h"

/// Builds screens on a small overlay canvas, on which a unit is a pixel.
class UiTest : public EngineTest {
protected:
    static constexpr int Width = 400;
    static constexpr int Height = 200;

    UiTest() { engine::Screen::SetDisplaySize(Width, Height); }

    /// `members` are those of the canvas's object. A later call replaces the screen.
    void Show(std::string_view members) {
        if (m_Root) m_Root->SetActive(false);
        m_Root = test::BuildObject(Concat("{ rect: {}, Canvas: {}, ", members, " }"));
        Step();
    }

    template <class T = engine::RectTransform>
    Ref<T> Get(std::string_view path) const {
        return m_Root->GetTransform()->Find(path)->GetComponent<T>();
    }

    /// Left, bottom, width and height on the screen.
    Vector4 AreaOf(std::string_view path) const {
        const auto corners = Get(path)->WorldCorners();
        return {Vector2(corners[0]), Vector2(corners[2] - corners[0])};
    }

    Ref<engine::SceneObject> m_Root;
};
