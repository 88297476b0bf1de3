/*
 * Holds the names and asset paths of the menu scenes as compile-time constants.
 */
#pragma once

#include <array>

/// The scenes that hold the menus.
namespace GamePaths::Menus {

inline constexpr const char* SceneName_Shared = "Menus";
inline constexpr const char* SceneName_MainMenu = "Menu_MainMenu";
inline constexpr const char* SceneName_Battle = "Menu_Battle";

// Same order as the names above: index 2 is the path of SceneName_Battle.
inline constexpr std::array ScenePaths{
    "Assets/AssetBundles/Scenes/Menus.scene",
    "Assets/AssetBundles/Scenes/Menu_MainMenu.scene",
    "Assets/AssetBundles/Scenes/Menu_Battle.scene",
};

} // namespace GamePaths::Menus
