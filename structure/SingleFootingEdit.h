#pragma once
// Editing one existing footing through the footing settings sheet: the footing is copied into
// the defaults, the sheet edits them with the footing's name, placement, position and column
// box, and on OK the defaults go back into the footing, which is then rebuilt under its
// column as one undo step. The defaults and the footing counter are put back afterwards
// unless the caller wants the edited values to become the new defaults.

class CSingleFooting;

// True when the sheet was closed with OK.
bool EditSingleFooting(CSingleFooting& footing, bool restoreDefaults = true);
