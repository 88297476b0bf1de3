#pragma once

#include <string>

#include "engine/base/ref.h"

/// Marks a record that a menu is opened with.
class IMenuData : public virtual Object {};

/// The record of menus that need none.
class NullMenuData : public IMenuData {
public:
    static const Ref<NullMenuData>& Empty();
};

enum class PopupMenuType {
    Undefined,
    GDPR,
    Permissions,
    Ad_Acceptance,
    Network_Error,
    Resume_Run,
    Internet_Connection_Required,
    Workshop_Menu,
    Rate_App,
    Version_Update,
    Connection_Issue,
    DailyLoginAdOffer,
    Ad_Watch_Failure,
    OneOffOffer,
};

/// The name in lower case, as analytics know it.
std::string AnalyticsID(PopupMenuType popupType);

/// The base of the records of menus that are reported to analytics.
class AnalyticsMenuData : public IMenuData {
public:
    AnalyticsMenuData();

    std::string GUID;
    PopupMenuType PopupType = PopupMenuType::Undefined;
};

/// Why a menu did not open.
class MenuOpenFail : public virtual Object {
public:
    virtual std::string Reason() const = 0;
    std::string ToString() const { return Reason(); }
};

/// The one refusal that the manager itself gives.
class AlreadyOpen : public MenuOpenFail {
public:
    std::string Reason() const override { return "The requested menu is already open"; }
};
