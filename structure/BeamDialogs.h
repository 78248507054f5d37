#pragma once
// The settings sheets of the beam family as the structure commands reach them: the beam,
// tie-beam and panel sheets live in structure/dialogs/ and install themselves here. Without them nothing
// opens and the answer is Cancel.

#include "model/Settings.h"

class CBeam;
class CDrawWnd;

// The sheet of the kind whose record it edits (BEAM_DEFAULTS, TIE_BEAM_DEFAULTS or
// PANEL_DEFAULTS), for the defaults (no member) or for one member; true on OK.
using MemberSettingsSheetRunner = bool (*)(CDrawWnd* window, SettingsRecord record, CBeam* member);
MemberSettingsSheetRunner SetMemberSettingsSheetRunner(MemberSettingsSheetRunner runner);
bool RunMemberSettingsSheet(CDrawWnd* window, SettingsRecord record, CBeam* member);
