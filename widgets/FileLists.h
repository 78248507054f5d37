#pragma once
// List and combo boxes filled with the names of the program folder's entries that match a
// pattern (for example "\\DIO\\*.DIO"), in name order.

#include <string>

class QComboBox;
class QListWidget;

// Adds the names, without their extension when cutExtension is set.
void FillListWithFiles(QListWidget* list, const std::string& pattern, bool cutExtension);
// Selects the first entry that begins with the name (case-insensitively), after cutting the
// name's extension when cutExtension is set. A null name does nothing.
void SelectListFile(QListWidget* list, const char* name, bool cutExtension);
// Adds the full names (with their extension).
void FillComboWithFiles(QComboBox* combo, const std::string& pattern);
