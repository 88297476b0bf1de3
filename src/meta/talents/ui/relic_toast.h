#pragma once

#include "ui/toasts/toast_data.h"
#include "ui/toasts/toast_widget.h"

class TalentData;

namespace engine {
class Image;
} // namespace engine

/// A toast of one relic piece: its name and description, with its picture.
class RelicToast : public virtual IToastData {
    QUOR_TYPE(RelicToast);

public:
    RelicToast() = default;
    RelicToast(Ref<TalentData> talent, float duration) : m_TalentData(std::move(talent)), m_Duration(duration) {}

    const Ref<::TalentData>& TalentData() const { return m_TalentData; }

    std::string LocalizedTitle() const override;
    std::string LocalizedDescription() const override;
    float Duration() const override { return m_Duration; }

private:
    Ref<::TalentData> m_TalentData;
    float m_Duration = 0;
};

/// Shows a `RelicToast`: the texts as any toast, and the piece's picture.
class RelicToastWidget : public ToastWidget {
    QUOR_TYPE(RelicToastWidget);

protected:
    void OnSetup() override;

private:
    Ref<engine::Image> m_PrimaryImage;
};
