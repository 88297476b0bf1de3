#pragma once

#include "engine/base/curve.h"
#include "engine/scene/asset.h"

namespace UI {

/// The content that a handler plays, shared between handlers. Curves run over a progress of 0 to 1.
struct UICustomAnimation : engine::DataAsset {
    float m_ContentDuration = 1;
};

struct UIAlphaAnimation : UICustomAnimation {
    engine::Curve m_AlphaCurve;
};

struct UIColorAnimation : UICustomAnimation {
    engine::Gradient m_ColorGradient;
    engine::Curve m_SourceColorCurve;
};

struct UIJitterAnimation : UICustomAnimation {
    engine::Curve m_XPosCurve;
    engine::Curve m_YPosCurve;
};

struct UIRotationAnimation : UICustomAnimation {
    engine::Curve m_ZRotationCurve;
};

struct UIScaleAnimation : UICustomAnimation {
    engine::Curve m_XScaleCurve;
    engine::Curve m_YScaleCurve;
    /// Handlers leave the z scale alone.
    engine::Curve m_ZScaleCurve;
};

/// A move along an arc. With a content duration of -1 it takes as long as the distance does at `m_Speed`.
struct UITranslateToAnimation : UICustomAnimation {
    float m_Speed = -1;
    float m_MinArcHeight = 0;
    float m_MaxArcHeight = 0;
    float m_MinArcApexPosition = 0.5f;
    float m_MaxArcApexPosition = 0;
    engine::Curve m_MovementCurve;

    void OnValidate();
    void OnLoaded() override { OnValidate(); }
};

} // namespace UI
