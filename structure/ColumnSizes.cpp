/*
 * Changes the sizes of the selected columns from texts typed in a dialog. EditColumnSizes checks
 * the selection, runs the installed dialog and parses its three texts. It then remembers the
 * joints of the selected columns as positions and looks up the column at each position, in one
 * window or in the window of each story. A column is cloned before ResizeRectangle or ResizeCircle
 * changes it, and the clones become that window's undo step. No size changes until the selection,
 * the dialog and the input have passed.
 */
#include "structure/ColumnSizes.h"

#include "geometry/Intersections.h"
#include "model/DrawWnd.h"
#include "model/ModelLimit.h"
#include "model/Node.h"
#include "model/ObjectGeometry.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "structure/Column.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>
#include <utility>

namespace {

enum : int {
    IDS_WRONG_COLUMN_SELECTION = 57832,
    IDS_NO_COLUMN_SELECTED = 23530,
    IDS_WRONG_INPUT = 23540,
    IDS_UNDO_COLUMN_SIZES = 3740,
};

ColumnSizeDialog g_dialog = nullptr;

constexpr double kSmall = 1e-7;

bool IsEligible(const CColumn& column)
{
    return column.GetColumnType() == CColumn::TYPE_RECTANGULAR || column.IsCircular();
}

// The new size of one side. DELTA measures the joint from the side that growth in the
// `movesDelta` direction pushes out: growth that way moves DELTA by the change, growth the
// other way keeps it, growth both ways moves it by half. With neither direction the size
// stays; sizes of 1e-7 or less, or beyond the model limit (an increment past it), are not
// taken.
void ApplySide(double newSize, bool keepsDelta, bool movesDelta, double& length, double& delta)
{
    if (!(newSize > kSmall) || !IsWithinModelLimit(newSize) || (!keepsDelta && !movesDelta))
        return;
    // For a side of 0.50 with DELTA 0.10 and a new size of 0.70 the change is 0.20: DELTA becomes
    // 0.30 with movesDelta alone, 0.20 with both flags, and stays 0.10 with keepsDelta alone.
    const double change = newSize - length;
    if (keepsDelta && movesDelta)
        delta += change / 2.0;
    else if (movesDelta)
        delta += change;
    length = newSize;
}

void ResizeRectangle(CColumn& column, const COLUMN_SIZE_CHANGE& longSide,
                     const COLUMN_SIZE_CHANGE& shortSide, bool swap)
{
    const double xLength = column.GetXLength();
    const double yLength = column.GetYLength();
    // The tolerance grows with the length, so sides that differ only by rounding count as equal.
    // Of equal sides, x takes the long-side change and y the short-side change.
    const bool xIsShort = xLength + (std::fabs(xLength) + 1.0) * kSmall < yLength;
    const COLUMN_SIZE_CHANGE& xChange = xIsShort ? shortSide : longSide;
    const COLUMN_SIZE_CHANGE& yChange = xIsShort ? longSide : shortSide;
    // Both new sizes come from the lengths read at the top, so a swap does not see the x side
    // already changed. A swap ignores the two texts but still passes through ApplySide, where a
    // side with neither growth flag keeps its length.
    const double newX = swap ? yLength : xChange.Apply(xLength);
    const double newY = swap ? xLength : yChange.Apply(yLength);

    double length = xLength;
    double delta = column.GetDeltaX();
    // DELTAX is measured from the left side: growth towards -x moves it.
    ApplySide(newX, column.HasFlags2(OBJF2_COL_PX_ENABLED),
              column.HasFlags2(OBJF2_COL_NX_ENABLED), length, delta);
    column.SetXLength(length);
    column.SetDeltaX(delta);
    length = yLength;
    delta = column.GetDeltaY();
    // DELTAY is measured from the top side: growth towards +y moves it.
    ApplySide(newY, column.HasFlags2(OBJF2_COL_NY_ENABLED),
              column.HasFlags2(OBJF2_COL_PY_ENABLED), length, delta);
    column.SetYLength(length);
    column.SetDeltaY(delta);
}

void ResizeCircle(CColumn& column, const COLUMN_SIZE_CHANGE& radius)
{
    const double r = GetObjectMeanRadius(column);
    double newRadius = radius.Apply(r);
    // A radius of nothing or less would turn the section inside out; one beyond the model
    // limit could not be reopened.
    if (!(newRadius > kSmall) || !IsWithinModelLimit(newRadius))
        newRadius = r;
    // The circle is made anew about (0, 0) with the vertex count it had. The plaster outline
    // follows the section, so it is rebuilt after the section is set.
    const int n = column.GetVertexCount();
    std::vector<POINT2D> points(static_cast<size_t>(n));
    if (n > 0)
        MakeCirclePoints(n, points.data(), 0.0, 0.0, newRadius);
    column.SetPolygonSection(std::move(points), true);
    column.BuildPlasterOutline();
}

void ShowMessage(int id)
{
    MessageBoxRes(id, MB_OK | MB_ICONINFORMATION);
}

} // namespace

ColumnSizeDialog SetColumnSizeDialog(ColumnSizeDialog dialog)
{
    return std::exchange(g_dialog, dialog);
}

double COLUMN_SIZE_CHANGE::Apply(double old) const
{
    switch (mode) {
    case INCREMENT:
        return old + value;
    case DECREMENT:
        return old - value;
    case ABSOLUTE:
        break;
    }
    return value;
}

// Both signs can be consumed: "70" gives ABSOLUTE 0.70, "+5" INCREMENT 0.05, "-5" DECREMENT 0.05,
// and "+-5" also DECREMENT 0.05. The value keeps its own sign after that, so "--5" is a DECREMENT
// of -0.05 and enlarges.
COLUMN_SIZE_CHANGE ParseColumnSizeText(const std::string& text)
{
    COLUMN_SIZE_CHANGE change;
    size_t pos = 0;
    if (pos < text.size() && text[pos] == '+') {
        change.mode = COLUMN_SIZE_CHANGE::INCREMENT;
        ++pos;
    }
    if (pos < text.size() && text[pos] == '-') {
        change.mode = COLUMN_SIZE_CHANGE::DECREMENT;
        ++pos;
    }
    const double number = std::strtod(text.c_str() + pos, nullptr);
    change.value = std::isfinite(number) ? number * 0.01 : 0.0;
    return change;
}

void EditColumnSizes(CDrawWnd* window)
{
    if (!window)
        return;
    bool eligible = false;
    bool wrong = false;
    for (CDrawObject* object : window->GetObjects()) {
        if (object->GetType() != OBJ_COLUMN || !object->IsSelected())
            continue;
        if (IsEligible(*static_cast<CColumn*>(object)))
            eligible = true;
        else
            wrong = true;
    }
    // One eligible column is enough to go on; other selected columns are then passed over without
    // a message.
    if (!eligible) {
        ShowMessage(wrong ? IDS_WRONG_COLUMN_SELECTION : IDS_NO_COLUMN_SELECTED);
        return;
    }

    COLUMN_SIZE_INPUT input;
    if (!g_dialog || !g_dialog(window, &input))
        return;
    const COLUMN_SIZE_CHANGE longSide = ParseColumnSizeText(input.longSide);
    const COLUMN_SIZE_CHANGE shortSide = ParseColumnSizeText(input.shortSide);
    const COLUMN_SIZE_CHANGE radius = ParseColumnSizeText(input.radius);
    const bool noRadius = std::fabs(radius.value) <= kSmall;
    const bool noSides =
        std::fabs(longSide.value) <= kSmall && std::fabs(shortSide.value) <= kSmall;
    auto emptyAbsolute = [](const COLUMN_SIZE_CHANGE& change) {
        return change.mode == COLUMN_SIZE_CHANGE::ABSOLUTE && change.value <= kSmall;
    };
    // An absolute size of nothing is refused only when the other kind of column gets no change
    // either. A long side of "0" with a radius of "+0" is wrong input; with a radius of "+5" it
    // passes, and ApplySide then leaves that side alone.
    if ((emptyAbsolute(longSide) && noRadius) || (emptyAbsolute(shortSide) && noRadius) ||
        (emptyAbsolute(radius) && noSides)) {
        ShowMessage(IDS_WRONG_INPUT);
        return;
    }

    // Positions are kept instead of object pointers because the same joints are looked up in the
    // windows of other stories too.
    std::vector<POINT2D> positions;
    for (CDrawObject* object : window->GetObjects()) {
        if (object->GetType() != OBJ_COLUMN || !object->IsSelected())
            continue;
        object->Deselect(true);
        const CNode* node = object->GetNode(0);
        if (node && IsEligible(*static_cast<CColumn*>(object)))
            positions.push_back({node->GetX(), node->GetY()});
    }

    std::vector<CDrawWnd*> windows;
    const CStory* ownStory = window->GetStory();
    const CProject* project = ownStory ? ownStory->GetProject() : nullptr;
    if (project && input.allStories) {
        for (int32_t i = 0; i < project->GetStoryCount(); ++i)
            if (CDrawWnd* storyWindow = project->GetStory(i)->GetWindow())
                windows.push_back(storyWindow);
    } else {
        // Without a project to list the stories, the all-stories switch has no effect and the edit
        // stays in this window.
        windows.push_back(window);
    }

    for (CDrawWnd* target : windows) {
        std::vector<std::unique_ptr<CDrawObject>> copies;
        for (const POINT2D& position : positions) {
            const CNode* node = target->FindNodeAt(position.x, position.y);
            CDrawObject* object = node ? node->GetFirstColumn() : nullptr;
            if (!object || object->GetType() != OBJ_COLUMN)
                continue;
            auto* column = static_cast<CColumn*>(object);
            if (column->GetColumnType() == CColumn::TYPE_RECTANGULAR) {
                // The clone must be taken before the resize, since the undo record needs the
                // column as it was.
                copies.push_back(column->Clone());
                ResizeRectangle(*column, longSide, shortSide, input.swap);
            } else if (column->IsCircular()) {
                copies.push_back(column->Clone());
                ResizeCircle(*column, radius);
            }
        }
        // One undo step is made of exactly these three records, so the number given to
        // NumberUndoGroup must change with the pushes. The clones are moved into the record, which
        // leaves the vector of no further use.
        target->DiscardRedo();
        target->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_COLUMN_SIZES));
        target->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
        target->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_COLUMN_SIZES));
        target->NumberUndoGroup(3);
        target->Regenerate();
    }
}
