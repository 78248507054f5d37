#pragma once
// CLocalpntCommand ("@LOCALPNT"): the origin of local coordinates. The drawing aids are
// cleared while the point is given and put back afterwards, with local X and Y switched on so
// that typed coordinates count from the picked point.

#include "model/Command.h"

#include <array>

class CLocalpntCommand : public CCommand {
public:
    enum : int32_t { IDS_LOCAL_ORIGIN = 22920, CURSOR_LOCAL_POINT = 24390 };
    CLocalpntCommand(CDrawWnd* window, const std::string& name);
    void Start() override;
    void FirstPoint() override;
    void Cancel() override;

private:
    void RestoreAids();

    // The window's drawing aids when the command started.
    std::array<uint8_t, 4> m_locks{};
    std::array<double, 4> m_values{};
    uint8_t m_parallelReference = 0;
    uint8_t m_perpendicularReference = 0;
    int32_t m_angleLockState = 0;
    double m_referenceAngle = 0.0;
};
