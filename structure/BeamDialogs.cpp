/*
 * Keeps one runner pointer behind a setter that hands back the previous runner, so a caller can
 * restore it.
 */
#include "structure/BeamDialogs.h"

#include <utility>

namespace {
MemberSettingsSheetRunner g_sheet = nullptr;
}  // namespace

MemberSettingsSheetRunner SetMemberSettingsSheetRunner(MemberSettingsSheetRunner runner) { return std::exchange(g_sheet, runner); }

bool RunMemberSettingsSheet(CDrawWnd* window, SettingsRecord record, CBeam* member)
{
    return g_sheet && g_sheet(window, record, member);
}
