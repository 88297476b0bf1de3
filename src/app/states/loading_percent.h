#pragma once

/// Maps the steps of one transition onto its share of the loading bar, so that a chain of transitions fills one bar.
class LoadingPercent {
public:
    static constexpr float LAGGY_PERCENT = 0.1f;

    void ResetPercent() { *this = {}; }
    /// Makes all that is left of the bar the share of the next transition.
    void CachePercent();
    /// Narrows the share to a part of what is left.
    void ReservePercent(float percent);
    /// The target never moves back. Unless `laggy`, the displayed value jumps to it.
    void SetPercent(float percent, bool laggy);

    bool HasProgress() const;
    /// Moves the displayed value towards the target, once a frame however often it is called.
    float GetUpdatedDisplayProgress();

private:
    float m_TargetPercent = 0;
    float m_CachedPercent = 0;
    float m_CurrentPercent = 0;
    float m_CurrentChunk = 1;
    int m_LastUpdate = -1;
};
