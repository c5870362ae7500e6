#pragma once

struct GameConstant {
    static constexpr const char* Name_Scene_Mainmenu = "MainMenu";
    static constexpr const char* NameGarage_Mainmenu = "Mainmenu_Garage";
    // The preference key of the graphics preset.
    static constexpr const char* SettingKey = "G_Setting";
};
