#pragma once

#include "data/tables/data_table.h"

/// What a toast says. Each class needs a widget of its own in the toast overlay.
class IToastData : public virtual Object {
public:
    virtual std::string LocalizedTitle() const = 0;
    /// Empty when there is none.
    virtual std::string LocalizedDescription() const = 0;
    /// Seconds of scaled time until it starts to leave.
    virtual float Duration() const = 0;
};

/// A row of the toast table.
class ToastData : public DataBin, public virtual IToastData {
    QUOR_TYPE(ToastData);

public:
    const std::string& TitleLoc() const { return m_TitleLoc; }
    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }

    std::string LocalizedTitle() const override;
    std::string LocalizedDescription() const override;
    /// The default of the global tunables, unless the row has its own.
    float Duration() const override;

private:
    std::string m_TitleLoc;
    std::string m_DescriptionLoc;
    float m_Duration = 0;
};

/// The toasts that content names by ID.
class ToastDB : public DataBaseBin<ToastDB, ToastData> {};

/// A toast of finished texts.
class RuntimeToast : public virtual IToastData {
public:
    RuntimeToast(std::string title, std::string description, float duration)
        : m_Title(std::move(title)), m_Description(std::move(description)), m_Duration(duration) {}

    std::string LocalizedTitle() const override { return m_Title; }
    std::string LocalizedDescription() const override { return m_Description; }
    float Duration() const override { return m_Duration; }

private:
    std::string m_Title;
    std::string m_Description;
    float m_Duration;
};
