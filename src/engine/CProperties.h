// The engine's copy of the training settings. The settings panel's controls are the settings
// themselves; this copy is read from them at the start of every training, and a level change
// is written back into them so that the next training starts on the new level.
#pragma once

struct SettingsLink;

constexpr int kUnlimitedMinutes = 1380;  // 23 hours: "no limit" for both time settings

struct CProperties {
    int level = 1;                 // general level, 0-based
    int trainingMinutes = 30;
    int taskMinutes = 5;
    int maxCorrections = 2;        // 0 when corrections are switched off
    int minTasks = 3;              // finished tasks for the training to count
    int lowerPercent = 60;         // below: level down
    int upperPercent = 80;         // from (upperPercent - 1) exclusive: level up
    bool useKeyboard = true;
    bool usePanel = false;
    bool useMouse = true;
    bool touchScreen = false;
    bool frameAnswer = true;
    bool visualFeedback = true;
    bool soundFeedback = false;
    bool levelNotices = false;
    int infoMode = 1;
    int tempo = 1;                 // 1 slow, 2 normal, 3 fast
    bool materialCw = false;       // use (category, materialLevel) instead of level
    int category = 0;              // 0 main material, 1 additional
    int materialLevel = 1;         // 0-based, within the chosen material

    // The level being moved: materialLevel in material mode, else level.
    int& MovingLevel() { return materialCw ? materialLevel : level; }
    int MovingLevel() const { return materialCw ? materialLevel : level; }

    // One level up, unless already at `max` - 1 or above (false, nothing changed). The new
    // 1-based level goes into the panel (`panel` may be null).
    bool LevelUp(int max, SettingsLink* panel);
    // One level down, unless already at 0 or below (false, nothing changed).
    bool LevelDown(SettingsLink* panel);

private:
    void ShowInPanel(SettingsLink* panel) const;
};
