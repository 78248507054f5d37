/*
 * Appends a fixed table of line-type names to a combo box. Entries already there stay, so a second
 * call adds the names again; a null box is ignored.
 */
#include "widgets/LineTypeCombo.h"

#include <QComboBox>

namespace {

const char* const kStandardNames[] = {
    "CONTINUOUS", "BORDER",   "BORDER2",  "BORDER4",  "CENTER",   "CENTER2",
    "CENTER4",    "DASHDOT",  "DASHDOT2", "DASHDOT4", "DASHED",   "DASHED2",
    "DASHED4",    "DOT",      "DOT2",     "DOT4",     "HIDDEN",   "HIDDEN2",
    "HIDDEN4",    "PHANTOM",  "PHANTOM2", "PHANTOM4",
};

}  // namespace

void FillLineTypeCombo(QComboBox* combo)
{
    if (!combo)
        return;
    for (const char* name : kStandardNames)
        combo->addItem(QString::fromLatin1(name));
}
