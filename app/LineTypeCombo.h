#pragma once
// The line-type choice of the settings dialogs: the 22 standard line-type names, in their
// fixed order, whatever the application's table holds.

class QComboBox;

void FillLineTypeCombo(QComboBox* combo);
