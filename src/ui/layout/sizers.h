#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// How a grid of equal tiles fits a box: its columns, and the scale of the whole grid.
struct TileFit {
    int Columns = 1;
    float Scale = 1;

    /// For `count` tiles of `cell` with `spacing` between them: the largest scale, at most `largest`, at which they
    /// fit `box`; of equal scales the fewest rows, then the fewest empty cells.
    static TileFit For(int count, Vector2 cell, Vector2 spacing, Vector2 box, float largest = 1);
    /// The largest scale, at most `largest`, at which `count` tiles in rows of `columns` fit `box`.
    static float ScaleAt(int columns, int count, Vector2 cell, Vector2 spacing, Vector2 box, float largest = 1);
};

/// Beside a grid layout: wraps and scales the grid so that all of its tiles fit its parent's rectangle, centred in it,
/// however many they are. It sets the grid's column count, and its own rectangle and scale. A column count that the
/// grid was given stands while its tiles fit at full size.
class TileGridFitter : public engine::Behaviour {
    QUOR_TYPE(TileGridFitter);

public:
    /// Fits the grid now, rather than after this frame's updates.
    void Refit();

private:
    void OnEnable() override { Refit(); }
    void LateUpdate() override;

    int CountTiles() const;

    float m_LargestScale = 1;
    int m_FittedCount = -1;
    Vector2 m_FittedBox{0, 0};
};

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
