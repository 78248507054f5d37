#include "structure/BeamDialogs.h"

namespace {
MemberSettingsSheetRunner g_sheet = nullptr;
}  // namespace

void SetMemberSettingsSheetRunner(MemberSettingsSheetRunner runner) { g_sheet = runner; }

bool RunMemberSettingsSheet(CDrawWnd* window, SettingsRecord record, CBeam* member)
{
    return g_sheet && g_sheet(window, record, member);
}
