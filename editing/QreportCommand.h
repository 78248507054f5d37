#pragma once
// CQreportCommand: "QREPORT" measures the architectural plan of the active story and writes
// three quantity tables (interior plaster by room, ceiling plaster by room, walls by
// thickness) into the report command file, then starts the report program. All the work is
// done in Start; amounts are summed from their printed (rounded) values, so every total equals
// the sum of the figures above it.

#include "model/Command.h"

#include <string>

class CReportFile;
class CSlab;

class CQreportCommand : public CCommand {
public:
    enum : int32_t { ID_QREPORT = 13730 };
    enum : int {
        IDS_BANNER = 31010,
        IDS_TITLE_PLASTER = 31020,
        IDS_TITLE_CEILING = 31030,
        IDS_TITLE_WALLS = 31040,
        IDS_HEADING_FIRST = 31050,    // eight headings, ids 10 apart
        IDS_ROOM_TOTAL = 31130,
        IDS_COLUMN_BEAM_FACES = 31160,
        IDS_WALL_TOTAL = 31170,
        IDS_PIECES = 31180,
        IDS_OPENING = 31190,
        IDS_OPENING_DEDUCTION = 31200,
        IDS_CEILING_ROW = 31210,
        IDS_GRAND_TOTAL = 31220,
    };

    CQreportCommand(CDrawWnd* window, const std::string& name);

    void Start() override;

    // One line of a table; fields not set are empty or 0.
    struct ROW {
        std::string first, second;
        int count = 0;
        double length = 0.0, width = 0.0, height = 0.0, deduction = 0.0, addition = 0.0;
    };

private:
    void WritePlasterTable(CReportFile& report);
    void WriteCeilingTable(CReportFile& report);
    void WriteWallTable(CReportFile& report);
    // The deduction rows of the wall's openings; their rounded sum.
    double WriteOpeningDeductions(CReportFile& report, const CDrawObject& wall);
    void StartTable(CReportFile& report, int titleId);
};
