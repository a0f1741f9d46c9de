/*
 * Moves the level in use one step, up as far as max - 1 or down as far as 0, and shows it 1-based
 * in the panel only after a move.
 */
#include "CProperties.h"

#include "SettingsLink.h"

bool CProperties::LevelUp(int max, SettingsLink* panel) {
    int& value = MovingLevel();
    if (value >= max - 1) return false;
    ++value;
    ShowInPanel(panel);
    return true;
}

bool CProperties::LevelDown(SettingsLink* panel) {
    int& value = MovingLevel();
    if (value <= 0) return false;
    --value;
    ShowInPanel(panel);
    return true;
}

void CProperties::ShowInPanel(SettingsLink* panel) const {
    if (!panel) return;
    if (materialCw)
        panel->ShowMaterialLevel(materialLevel + 1);
    else
        panel->ShowLevel(level + 1);
}
