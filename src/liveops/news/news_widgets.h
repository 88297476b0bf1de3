#pragma once

#include <optional>

#include "core/localization/timer_text.h"
#include "liveops/news/news_data.h"
#include "store/carousel/carousel_widget_behaviour.h"

class UberButton;
class UIRelativePositionScalerBehaviour;

namespace engine {
class Image;
class Text;
} // namespace engine

/// The page of a news row in the carousel: its texts, image and colour, and a close button. Setting a page up marks
/// the article as seen.
class NewsWidget : public CarouselWidgetBehaviour {
    QUOR_TYPE(NewsWidget);

public:
    /// A page sells nothing.
    int32_t PurchaseCount() const override { return -1; }
    void OnLostFocused() override {}
    void OnFocused() override {}
    void Setup(const CarouselWidgetInfo& info) override;
    void OnCloseButton();

protected:
    void OnDestroy() override;
    virtual void OnDestroyInternal() {}
    /// Hands the page back to the carousel, or closes it.
    void CallToAction(CarouselWidgetCallToActionInfo::CallToActionResponse response);

    const Ref<NewsData>& Row() const { return m_NewsData; }

private:
    bool ShowsCloseButton() const;

    Ref<UberButton> m_CloseButton;
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_SubtitleText;
    Ref<engine::Text> m_ContentText;
    Ref<engine::Image> m_WidgetImage;
    /// Optional: keeps the page placed relative to the carousel's centre.
    Ref<UIRelativePositionScalerBehaviour> m_Scaler;
    /// Optional: tinted with the row's colour.
    Ref<engine::Image> m_Background;
    Ref<NewsData> m_NewsData;
};

/// An announcement, with a countdown and a button to the menu it announces.
class NewsAnnouncementWidget : public NewsWidget {
    QUOR_TYPE(NewsAnnouncementWidget);

public:
    void Setup(const CarouselWidgetInfo& info) override;
    void OnGoToButton();

protected:
    void Update() override;
    void OnDestroyInternal() override;

private:
    Ref<engine::Text> m_ImageTitle;
    Ref<engine::Text> m_ImageSubTitle;
    Ref<UberButton> m_GoToButton;
    Ref<engine::Text> m_TimerText;
    Ref<NewsAnnouncementData> m_Announcement;
    std::optional<TimerTextHelper> m_Timer;
};

/// An article with up to three more pictures; an empty name hides its container.
class NewsContentWidget : public NewsWidget {
    QUOR_TYPE(NewsContentWidget);

public:
    void Setup(const CarouselWidgetInfo& info) override;

private:
    Ref<engine::Image> m_Image1;
    Ref<engine::Image> m_Image2;
    Ref<engine::Image> m_Image3;
    Ref<engine::SceneObject> m_Image1Container;
    Ref<engine::SceneObject> m_Image2Container;
    Ref<engine::SceneObject> m_Image3Container;
};

/// The update notes' page, with the server's texts.
class NewsUpdateWidget : public NewsWidget {
    QUOR_TYPE(NewsUpdateWidget);
};
