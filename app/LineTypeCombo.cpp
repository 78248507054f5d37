/*
 * Appends a fixed table of names to a combo box in array order, without clearing it first, so a
 * second call doubles the list.
 */
#include "app/LineTypeCombo.h"

#include <QComboBox>

void FillLineTypeCombo(QComboBox* combo)
{
    static const char* const kNames[] = {
        "CONTINUOUS", "BORDER", "BORDER2", "BORDER4", "CENTER", "CENTER2", "CENTER4", "DASHDOT",
        "DASHDOT2", "DASHDOT4", "DASHED", "DASHED2", "DASHED4", "DOT", "DOT2", "DOT4",
        "HIDDEN", "HIDDEN2", "HIDDEN4", "PHANTOM", "PHANTOM2", "PHANTOM4"};
    for (const char* name : kNames)
        combo->addItem(QString::fromLatin1(name));
}
