#pragma once

#include <cstdint>

#include "engine/base/curve.h"

// What a handler keeps of a curve from one frame of a play to the next, so that a frame evaluates it less, with the
// same bits as evaluating it afresh. Each is kept while the curve is the same one and its keys stay as they were.

namespace UI {

/// A curve's values at 0 and 1, which the magnitude's straight line runs between: kept from one frame to the next
/// while the curve and its keys stay as they were, so that a frame evaluates the curve once rather than three times.
class KeptCurveEnds {
public:
    /// The value at `progress`, strayed from the line between the ends by `magnitude`.
    float Blend(const engine::Curve& curve, float progress, float magnitude) {
        Keep(curve);
        return BlendKept(curve, progress, magnitude);
    }
    /// Takes the ends of the curve again unless they are kept for it as it stands; whether it did.
    bool Keep(const engine::Curve& curve);
    /// `Blend`, once the ends are kept for the curve.
    float BlendKept(const engine::Curve& curve, float progress, float magnitude) const;
    /// Whether the curve was found to have the same keys and wraps as another, which then blends to the same value:
    /// asked again only as either curve's ends are taken again (`NoteAlike`).
    bool Alike() const { return m_Alike; }
    void NoteAlike(bool alike) { m_Alike = alike; }

private:
    // Small, so that a handler's two of them and its magnitude lie in one line of memory.
    const engine::Curve* m_Curve = nullptr;
    uint64_t m_Edition = 0;
    float m_Start = 0;
    float m_End = 0;
    uint8_t m_PreWrap = 0;
    uint8_t m_PostWrap = 0;
    bool m_Alike = false;
};

/// A stretch between two keys of a curve over which it holds one value (the keys alike with flat tangents, or a step),
/// so that a frame within it evaluates nothing: a fade that holds before it falls.
class KeptFlatStretch {
public:
    /// `curve.Evaluate(time)`.
    float Evaluate(const engine::Curve& curve, float time) {
        if (m_Curve == &curve && m_Edition == curve.KeysEdition() && time >= m_From && time < m_To) return m_Value;
        return EvaluateAfresh(curve, time);
    }

private:
    /// Evaluates the curve, and keeps the stretch that holds `time` if the curve holds one value over it.
    float EvaluateAfresh(const engine::Curve& curve, float time);

    const engine::Curve* m_Curve = nullptr;
    uint64_t m_Edition = 0;
    /// The stretch [from, to), empty while none is kept, and the value over it.
    float m_From = 0;
    float m_To = 0;
    float m_Value = 0;
};

} // namespace UI
