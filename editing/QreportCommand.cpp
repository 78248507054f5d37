/*
 * Prints three quantity tables: plaster by room, ceilings by room, and walls grouped by thickness.
 * Start opens the report, sets its tabs and headings and runs the three writers in order; each
 * gathers its objects from the window and fills ROW values, which DetailRow and SummaryRow turn
 * into columns. The writers share one report whose position moves on with each print, so the order
 * of the calls is the layout. Measures are mostly rounded before they are multiplied or summed, so
 * that totals follow from the printed figures.
 */
#include "editing/QreportCommand.h"

#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "editing/ReportFile.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "structure/Slab.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const bool registered =
    RegisterCommandClass<CQreportCommand>("CQreportCommand", {{CQreportCommand::ID_QREPORT, "QREPORT"}});

using ROW = CQreportCommand::ROW;

std::string Format(const char* format, double value)
{
    char buffer[64];
    // snprintf stops at the buffer's size, so a longer text is cut to 63 characters.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The value as it is printed: two decimals, read back.
double Rounded(double value)
{
    // 2.346 is printed as "2.35" and comes back as 2.35, so later sums use what the reader sees.
    return std::strtod(Format("%.2f", value).c_str(), nullptr);
}

const std::string& Text(int id)
{
    return ResText(id);
}

void Cell(CReportFile& report, const std::string& text)
{
    // An empty text must still use up its column, or the values after it would move one column to
    // the left.
    if (text.empty())
        report.GotoNextTab();
    else
        report.PrintData(text, 0, 4);
}

void Amounts(CReportFile& report, const ROW& row)
{
    // A zero deduction leaves its column blank but still steps over it. The addition comes last,
    // so a zero there needs no step.
    if (row.deduction != 0.0)
        report.PrintData(Format("%.2f", row.deduction), 0, 4);
    else
        report.GotoNextTab();
    if (row.addition != 0.0)
        report.PrintData(Format("%.2f", row.addition), 0, 4);
}

void DetailRow(CReportFile& report, const ROW& row)
{
    // The first column is left free for the room names, which the tables print on lines of their
    // own.
    report.GotoNextTab();
    Cell(report, row.first);
    Cell(report, row.second);
    report.PrintData(std::to_string(row.count), 0, 4);
    report.PrintData(Format("%.2f", row.length), 0, 4);
    report.PrintData(Format("%.2f", row.width), 0, 4);
    report.PrintData(Format("%.2f", row.height), 0, 4);
    Amounts(report, row);
}

void SummaryRow(CReportFile& report, const ROW& row)
{
    report.GotoNextTab();
    Cell(report, row.first);
    Cell(report, row.second);
    // These four steps replace the count, length, width and height of a detail row, so the amounts
    // of both kinds of row stand in the same columns.
    for (int i = 0; i < 4; ++i)
        report.GotoNextTab();
    Amounts(report, row);
}

bool Near(double a, double b)
{
    // The tolerance is relative with a floor for small values: about 1.2e-7 at 0.20. Thicknesses
    // rounded to two decimals differ by at least 0.01, so only floating-point noise is absorbed.
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-7;
}

std::vector<const CSlab*> Rooms(CDrawWnd& window)
{
    std::vector<const CSlab*> rooms;
    // The type is tested first because the cast to CSlab is valid only for a slab.
    for (CDrawObject* object : window.GetObjects())
        if (object->GetType() == OBJ_SLAB && static_cast<CSlab*>(object)->GetKind() == CSlab::KIND_ROOM)
            rooms.push_back(static_cast<CSlab*>(object));
    return rooms;
}

std::vector<const CWall*> RoomWalls(const CSlab& room)
{
    std::vector<const CWall*> walls;
    // A room's walls are found among its parents; empty places and parents of other types are
    // passed over.
    for (int i = 0; i < room.GetParentCount(); ++i)
        if (const CDrawObject* parent = room.GetParent(i); parent && parent->GetType() == OBJ_WALL)
            walls.push_back(static_cast<const CWall*>(parent));
    return walls;
}

std::vector<const CDoorWindow*> Openings(const CDrawObject& wall)
{
    std::vector<const CDoorWindow*> openings;
    // Openings hang on the wall as its children, the opposite direction to the link from room to
    // wall.
    for (int i = 0; i < wall.GetChildCount(); ++i)
        if (const CDrawObject* child = wall.GetChild(i); child && child->GetType() == OBJ_DOOR_WINDOW)
            openings.push_back(static_cast<const CDoorWindow*>(child));
    return openings;
}

std::string OpeningText(int id, double width, double height)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s %.2f/%.2f", Text(id).c_str(), width, height);
    return buffer;
}

std::string WallTotalText(int count, const char* suffix)
{
    char buffer[512];
    // The suffix brings its own leading space and is empty in the plaster table, so one format
    // serves both tables.
    std::snprintf(buffer, sizeof buffer, "%s(%i %s%s)", Text(CQreportCommand::IDS_WALL_TOTAL).c_str(), count,
                  Text(CQreportCommand::IDS_PIECES).c_str(), suffix);
    return buffer;
}

double Perimeter(const std::vector<POINT2D>& outline)
{
    double perimeter = 0.0;
    // The modulo adds the closing edge. An empty outline never enters the loop, so there is no
    // division by zero and the result is 0.
    for (size_t i = 0; i < outline.size(); ++i)
        perimeter += Distance2D(outline[i], outline[(i + 1) % outline.size()]);
    return perimeter;
}

} // namespace

CQreportCommand::CQreportCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_repeatable = false;
}

void CQreportCommand::Start()
{
    if (m_window->GetObjects().GetCount() == 0)
        return;
    auto report = std::make_unique<CReportFile>();
    if (report->OpenError()) {
        MessageBoxRes(CReportFile::IDS_REPORT_ERROR, MB_OK | MB_ICONINFORMATION);
        return;
    }
    report->Initialize();
    report->AddPageHeaderLine(Text(IDS_BANNER));
    for (int tab : {5, 65, 80, 100, 120, 140, 160, 180, 185})
        report->AddTab(tab);
    report->SetTitle(Text(IDS_TITLE_PLASTER));
    report->PrintTitle();
    report->SkipLine(2, 0);
    const int numbers[8] = {1, 2, 3, 2, 2, 2, 2, 2};
    // The heading texts have ids ten apart, so the fourth heading is IDS_HEADING_FIRST + 30.
    for (int i = 0; i < 8; ++i)
        report->AddHeaderItem(Text(IDS_HEADING_FIRST + 10 * i), numbers[i]);
    report->EndInitialize();

    WritePlasterTable(*report);
    // The second and third tables open on a new page; the first has its title printed above,
    // during the set-up.
    StartTable(*report, IDS_TITLE_CEILING);
    WriteCeilingTable(*report);
    StartTable(*report, IDS_TITLE_WALLS);
    WriteWallTable(*report);
    // A report program that does not start has shown its message; the command still ends.
    report->EndAndRun(false);
    m_done = true;
}

void CQreportCommand::StartTable(CReportFile& report, int titleId)
{
    report.SetTitle(Text(titleId));
    report.NextPage();
    report.NextLine(0);
    report.PrintTitle();
    report.SkipLine(2, 0);
}

double CQreportCommand::WriteOpeningDeductions(CReportFile& report, const CDrawObject& wall)
{
    double deduction = 0.0;
    for (const CDoorWindow* opening : Openings(wall)) {
        // The sides are rounded before they are multiplied: 0.904 by 2.104 gives 0.90 * 2.10 =
        // 1.89, where the raw product would print as 1.90.
        const double w = Rounded(opening->GetWidth()), h = Rounded(opening->GetHeight());
        ROW row;
        row.second = OpeningText(IDS_OPENING_DEDUCTION, w, h);
        row.count = 1;
        row.length = w;
        // The -1 makes the product of the printed row negative, while the deduction itself is kept
        // as a positive amount for the caller to subtract.
        row.width = -1.0;
        row.height = h;
        row.deduction = Rounded(w * h);
        DetailRow(report, row);
        report.NextLine(0);
        deduction += row.deduction;
    }
    return deduction;
}

void CQreportCommand::WritePlasterTable(CReportFile& report)
{
    // A window without a story counts with height 0.
    const double storyHeight = Rounded(m_window->GetStory() ? m_window->GetStory()->GetHeight() : 0.0);
    double totalDeduction = 0.0, totalAddition = 0.0;
    bool first = true;
    for (const CSlab* room : Rooms(*m_window)) {
        if (!first)
            report.NextLine(0);
        first = false;
        Cell(report, room->GetName());
        report.NextLine(0);

        const std::vector<POINT2D> outline = room->GetVertexPoints();
        const std::vector<const CWall*> walls = RoomWalls(*room);
        double sumLength = 0.0, sumHeight = 0.0, sumArea = 0.0, surface = 0.0;
        for (const CWall* wall : walls) {
            POINT2D corner0{};
            wall->GetCornerPoint(0, &corner0);
            // Corner 0 on the room's outline means that the side from corner 0 to 3 faces the
            // room; otherwise the side from 1 to 4 is measured. An empty outline takes the second
            // case.
            const bool roomSide = !outline.empty() &&
                                  IsPointOnPolygonEdge(corner0, outline.data(), int(outline.size()));
            POINT2D a{}, b{};
            wall->GetCornerPoint(roomSide ? 0 : 1, &a);
            wall->GetCornerPoint(roomSide ? 3 : 4, &b);
            const double length = Distance2D(a, b), height = wall->GetMeanHeight();
            // Two sums run side by side: the rounded one is printed, while surface stays unrounded
            // for the remainder worked out further down.
            const double l = Rounded(length), h = Rounded(height);
            sumLength += l;
            sumHeight += h;
            sumArea += Rounded(h * l);
            surface += height * length;
        }
        ROW walled;
        walled.first = WallTotalText(int(walls.size()), "");
        walled.count = 1;
        walled.length = sumLength;
        walled.width = 1.0;
        // A room without walls shows a mean height of 0.
        walled.height = walls.empty() ? 0.0 : sumHeight / double(walls.size());
        // This is the sum of the single areas, not length times mean height: walls of 4.00 by 3.00
        // and 2.00 by 2.50 give 17.00, while 6.00 by 2.75 would give 16.50.
        walled.addition = sumArea;
        DetailRow(report, walled);
        report.NextLine(0);
        double addition = sumArea;

        for (const CWall* wall : walls)
            for (const CDoorWindow* opening : Openings(*wall)) {
                const double w = Rounded(opening->GetWidth()), h = Rounded(opening->GetHeight());
                ROW row;
                row.first = OpeningText(IDS_OPENING, w, h);
                row.count = 1;
                // The length is the opening's full outline: 0.90 by 2.10 gives 6.00. The row sets
                // no amount and adds nothing to the room's total.
                row.length = Rounded(2.0 * (w + h));
                row.width = 1.0;
                DetailRow(report, row);
                report.NextLine(0);
            }
        double deduction = 0.0;
        // A separate pass, so that the deductions of all walls follow the complete list of
        // openings.
        for (const CWall* wall : walls)
            deduction += WriteOpeningDeductions(report, *wall);

        // What the walls leave of the room's full side surface. With a story of 3.00, a slab of
        // 0.15, a perimeter of 16.00 and walls of 40.00, it is 2.85 * 16.00 - 40.00 = 5.60. Walls
        // larger than that surface make it negative, and it then lowers the total.
        const double faces = (storyHeight - room->GetThickness()) * Perimeter(outline) - surface;
        if (std::fabs(faces) > 1e-7) {
            ROW row;
            row.first = Text(IDS_COLUMN_BEAM_FACES);
            row.addition = faces;
            SummaryRow(report, row);
            report.NextLine(0);
        }
        addition += Rounded(faces);

        ROW total;
        total.first = Text(IDS_ROOM_TOTAL);
        total.deduction = Rounded(deduction);
        total.addition = Rounded(addition);
        SummaryRow(report, total);
        report.NextLine(0);
        // The rounded room totals are added, so the last lines agree with the totals printed for
        // the rooms.
        totalDeduction += total.deduction;
        totalAddition += total.addition;
    }
    report.NextLine(0);
    ROW sums;
    sums.deduction = Rounded(totalDeduction);
    sums.addition = Rounded(totalAddition);
    SummaryRow(report, sums);
    report.NextLine(0);
    ROW grand;
    grand.first = Text(IDS_GRAND_TOTAL);
    grand.addition = sums.addition - sums.deduction;
    SummaryRow(report, grand);
}

void CQreportCommand::WriteCeilingTable(CReportFile& report)
{
    double total = 0.0;
    for (const CSlab* room : Rooms(*m_window)) {
        Cell(report, room->GetName());
        report.NextLine(0);
        std::vector<POINT2D> outline = room->GetVertexPoints();
        // The area is taken from a closed outline, so the first point is repeated at the end. An
        // empty outline has no first point and gets the area 0 below.
        if (!outline.empty())
            outline.push_back(outline.front());
        ROW row;
        row.first = Text(IDS_CEILING_ROW);
        row.count = 1;
        // The length column holds the area; count, width and height of 1 keep the row's product
        // equal to it.
        row.length = outline.empty() ? 0.0 : PolygonArea(outline.data(), int(outline.size()));
        row.width = 1.0;
        row.height = 1.0;
        row.addition = Rounded(row.length);
        DetailRow(report, row);
        report.NextLine(0);
        report.NextLine(0);
        total += row.addition;
    }
    report.NextLine(0);
    ROW sums;
    sums.addition = Rounded(total);
    SummaryRow(report, sums);
    report.NextLine(0);
    ROW grand;
    grand.first = Text(IDS_GRAND_TOTAL);
    grand.addition = sums.addition;
    SummaryRow(report, grand);
}

void CQreportCommand::WriteWallTable(CReportFile& report)
{
    std::vector<const CWall*> walls;
    std::vector<double> thicknesses;
    for (CDrawObject* object : m_window->GetObjects()) {
        if (object->GetType() != OBJ_WALL)
            continue;
        walls.push_back(static_cast<CWall*>(object));
        const double t = Rounded(object->GetThickness());
        bool present = false;
        // Collects each thickness once, in the order in which the walls first show it, and that is
        // also the order of the groups.
        for (double collected : thicknesses)
            present = present || Near(t, collected);
        if (!present)
            thicknesses.push_back(t);
    }
    double grandTotal = 0.0;
    for (double t : thicknesses) {
        std::vector<const CWall*> group;
        double sumLength = 0.0, sumHeight = 0.0, sumArea = 0.0;
        for (const CWall* wall : walls) {
            const double thickness = Rounded(wall->GetThickness());
            if (!Near(t, thickness))
                continue;
            group.push_back(wall);
            // Mean measures are used here because a wall is counted once for the whole window and
            // has no room side to measure.
            const double l = Rounded(wall->GetMeanLength()), h = Rounded(wall->GetMeanHeight());
            sumLength += l;
            sumHeight += h;
            sumArea += Rounded(h * l);
        }
        char suffix[32];
        // Rounds rather than truncates: 0.29 * 100.0 falls just below 29 in floating point and
        // would otherwise print as 28.
        std::snprintf(suffix, sizeof suffix, " %d cm", int(std::lround(t * 100.0)));
        ROW row;
        row.first = WallTotalText(int(group.size()), suffix);
        row.count = 1;
        row.length = sumLength;
        row.width = t;
        row.height = group.empty() ? 0.0 : sumHeight / double(group.size());
        row.addition = sumArea;
        DetailRow(report, row);
        report.NextLine(0);
        double deduction = 0.0;
        for (const CWall* wall : group)
            deduction += WriteOpeningDeductions(report, *wall);
        deduction = Rounded(deduction);
        // A group without deductions needs no subtotal, since its detail row already shows the
        // whole amount.
        if (std::fabs(deduction) > 1e-7) {
            ROW sums;
            sums.second = Text(IDS_WALL_TOTAL);
            sums.deduction = deduction;
            sums.addition = Rounded(sumArea);
            SummaryRow(report, sums);
            report.NextLine(0);
        }
        report.NextLine(0);
        // The net area is added for every group, whether or not a subtotal was printed.
        grandTotal += Rounded(sumArea) - deduction;
    }
    report.NextLine(0);
    ROW grand;
    grand.first = Text(IDS_GRAND_TOTAL);
    grand.addition = grandTotal;
    SummaryRow(report, grand);
}
