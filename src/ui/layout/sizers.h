#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// Scales its object evenly, so that it fits inside its parent.
class UIFitInsideParent : public engine::Behaviour {
public:
    void Rescale();

    float horizontalInset = 0;
    float verticalInset = 0;
    bool allowUpscale = false;

private:
    void OnEnable() override { Rescale(); }
    void LateUpdate() override { Rescale(); }
};

struct ItemSize {
    float Scale = 1;
    float Spacing = 0;
};

/// Beside a horizontal or vertical layout group: scales and spaces the children by how many they are.
class DynamicItemSizeGroup : public engine::Behaviour {
    QUOR_TYPE(DynamicItemSizeGroup);

public:
    std::optional<ItemSize> GetItemSize(int childCount) const;

private:
    void OnTransformChildrenChanged() override;

    /// By the number of children, from none.
    std::vector<ItemSize> m_itemSizes;
};

/// Gives its image the height that suits its width and its sprite's shape.
class ImageHeightSetter : public engine::Behaviour {
    void Update() override;

    Ref<engine::Image> m_Image;
};

/// Anchors its rectangle to the screen's safe area, when it is created.
class SafeAreaComponent : public engine::Behaviour {
public:
    void SetupSafeArea();

private:
    void Awake() override { SetupSafeArea(); }

    Rect m_LastSafeArea;
};

namespace Core::UI {

/// Sizes its rectangle to a text, and again whenever the text or its font size changes.
class UISizeFromText : public engine::Behaviour {
    QUOR_TYPE(UISizeFromText);

public:
    void SetSizeFromText();
    bool IsInitialized();

    void SetSetWidth(bool set) { SetAndResize(m_SetWidth, set); }
    void SetSetHeight(bool set) { SetAndResize(m_SetHeight, set); }
    void SetMinWidth(float width) { SetAndResize(m_MinWidth, width); }
    void SetMinHeight(float height) { SetAndResize(m_MinHeight, height); }
    /// A negative maximum is none.
    void SetMaxWidth(float width) { SetAndResize(m_MaxWidth, width); }
    void SetMaxHeight(float height) { SetAndResize(m_MaxHeight, height); }
    /// Added after the minimum is applied.
    void SetAddedWidth(float width) { SetAndResize(m_AddedWidth, width); }
    void SetAddedHeight(float height) { SetAndResize(m_AddedHeight, height); }

private:
    template <class T>
    void SetAndResize(T& field, T value) {
        field = value;
        SetSizeFromText();
    }

    void OnEnable() override { SetSizeFromText(); }
    void LateUpdate() override;

    /// The text on its own object, unless another is given.
    Ref<engine::Text> m_SizeFromText;
    bool m_SetWidth = false;
    bool m_SetHeight = false;
    float m_MinWidth = 0;
    float m_MinHeight = 0;
    float m_MaxWidth = -1;
    float m_MaxHeight = -1;
    float m_AddedWidth = 0;
    float m_AddedHeight = 0;
    bool m_AutoUpdateLayout = true;
    std::string m_CachedText;
    int m_CachedFontSize = -1;
};

} // namespace Core::UI
