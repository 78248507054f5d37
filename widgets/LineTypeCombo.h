#pragma once
// The line-type combo boxes of the settings dialogs: the standard line-type names in their
// fixed order, whatever a drawing's own table holds.

class QComboBox;

// Adds the 22 standard names to the combo box.
void FillLineTypeCombo(QComboBox* combo);
