#include "engine/device/android_framework.h"

#include "engine/device/stand_ins/plugins.h"
#include "engine/gfx/screen.h"

namespace engine {

namespace {

constexpr char MetricsClass[] = "android.util.DisplayMetrics";

void SetDensity(JavaInstance& metrics, float dpi) {
    metrics.SetField("xdpi", dpi);
    metrics.SetField("ydpi", dpi);
}

JavaObject MakeMetrics(const JavaArguments&) {
    const auto metrics = std::make_shared<JavaInstance>(MetricsClass);
    SetDensity(*metrics, 0);
    return metrics;
}

JavaObject MakeWindowManager() {
    const auto display = std::make_shared<JavaInstance>("android.view.Display");
    display->DefineVoid("getMetrics", [](const JavaArguments& arguments) {
        SetDensity(arguments.at(0).As<JavaObject>().Instance(), Screen::Display().MeasuredDpi);
    });
    const auto manager = std::make_shared<JavaInstance>("android.view.WindowManager");
    manager->DefineGetter("getDefaultDisplay", JavaObject(display));
    return manager;
}

} // namespace

std::map<std::string, JavaClassDefinition> AndroidFrameworkClasses() {
    return {{MetricsClass, {.Construct = MakeMetrics}},
            {"com.tavorin.korbel.api.QxKorbelSdk", {.Construct = MakeServicePlugin}},
            {"ca.harnvik.harnvikandroidutil.Main", {.Statics = MakeDeviceFactsHelper()}},
            {"com.google.android.gms.ads.identifier.AdvertisingIdClient", {.Statics = MakeAdvertisingIdClient()}}};
}

JavaObject MakeAndroidActivity() {
    const auto activity = std::make_shared<JavaInstance>("android.app.Activity");
    activity->DefineGetter("getApplicationContext",
                           JavaObject(std::make_shared<JavaInstance>("android.content.Context")));
    activity->DefineGetter("getWindowManager", MakeWindowManager());
    return activity;
}

} // namespace engine
