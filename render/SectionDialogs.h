#pragma once
// The hook through which the SECTION command reaches the section settings sheet, which edits
// the global SECTION_DEFAULTS record. The dialog folder installs the runner; with none
// installed nothing opens and the answer is Cancel.

class CDrawWnd;

// Runs the sheet on the global record; true on OK (the record keeps the edit), false on
// Cancel (the record as the sheet found it).
using SectionSheetRunner = bool (*)(CDrawWnd* window);
// Returns the runner it replaces.
SectionSheetRunner SetSectionSheetRunner(SectionSheetRunner runner);
bool RunSectionSheet(CDrawWnd* window);
