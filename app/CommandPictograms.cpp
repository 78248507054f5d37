/*
 * Draws the icons of menu and toolbar commands with vector painting at run time. A static table
 * maps each command id to a base picture and a set of mark bits; the painter first draws the base
 * picture and then lays the marks over it. Shapes are given in units of a 16 by 16 canvas, and the
 * painter's scale turns them into 16 and 32 pixel images. The drawing helpers share one QPainter
 * and pass its state on, so brush and pen settings left behind by one step matter to the next. The
 * loader walks the table and registers an icon for each command that has no image yet.
 */
#include "app/CommandPictograms.h"

#include "app/MainMenu.h"
#include "app/toolbars/ToolbarKit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <map>

namespace {

// Base pictures, each with its own case label in DrawPicture. The numeric values are not used, so
// the order is free, but a new value needs a case there or it paints nothing. The scoped enum
// keeps names such as Pic::Render apart from the function Render.
enum class Pic {
    None, Line, Polyline, Rectangle, Circle, Arc, Curve, Freehand, Wall, Axis, Column, ColumnPoly, ColumnCircle,
    Beam, Panel, Slab, SlabHole, SlabEdge, Foundation, Footing, Door, Stair, Roof, RoofPlane, Text, Hatch,
    Dimension, Level, Label, Bitmap, Library, Section, ZoomWindow, ZoomExtents, ZoomPrevious, ZoomAll, ZoomSelect,
    Pan, Regen, Redraw, Copy, Paste, Move, Rotate, Mirror, Scale, Trim, Extend, Erase, Fillet, Chamfer, Break,
    Offset, Array, Clone, Explode, Tangent, Edit, Layer, Node, NodeRotate, EndEdit, New, Open, Save, SaveAs,
    Close, Print, Import, Export, Undo, Redo, SelectAll, SelectNone, SelectInvert, SnapMid, SnapEnd, SnapCross,
    SnapNear, Perpendicular, Parallel, LocalPoint, Ortho, Grid, GridLock, NodeLock, AdvancedSnap, Area, Distance,
    Info, Find, Name, GetSettings, Check, Contour, Mode, Sketch, Render, OpenGL, Perspective, Light, Camera,
    CameraPath, Animation, Cascade, Tile, Arrange, OpenAll, CloseAll, NextWindow, PreviousWindow, Help, About,
    Settings, Pens, Reset, Drawing2D, Customize, Bar, Exit, Quantity, Limits, Convert, Units, Direction,
};

// Bit flags, one bit each, so a table entry can combine them with |. DrawMarks tests the bits one
// by one, except that Two and Three share one row of dots and Three wins if both are set. A new
// flag must take the next free power of two, 2048.
enum Mark : unsigned { NoMark = 0, Gear = 1, Plus = 2, Corner = 4, Edge = 8, Centre = 16, Two = 32, Three = 64,
                       Closed = 128, Reference = 256, File = 512, Minus = 1024 };

// One table entry: what to draw first and what to lay over it.
struct PICTURE {
    Pic pic;
    // Kept as unsigned rather than Mark because joining two flags, as in Gear | Two, yields an
    // unsigned value that would need a cast to become a Mark again.
    unsigned marks;
};

// Returns the same table on every call. It is built the first time the function runs, so it does
// not depend on the order in which global objects are initialised.
const std::map<unsigned, PICTURE>& Pictures()
{
    // The groups are only for reading, since the map sorts by id. A map holds one entry per id, so
    // an id listed twice would lose one of its entries without any message. As an example, 11640
    // gives Column with Gear | Two: a hatched square, then a gear at the lower right, then two
    // dots at the lower left.
    static const std::map<unsigned, PICTURE> table = {
        // Project
        {11290, {Pic::New, 0}}, {11300, {Pic::Open, 0}}, {11310, {Pic::Close, 0}}, {11320, {Pic::Save, 0}},
        {11330, {Pic::SaveAs, 0}}, {11650, {Pic::Open, Plus}}, {11660, {Pic::Save, Plus}}, {11680, {Pic::Import, 0}},
        {11470, {Pic::Open, Gear}}, {11480, {Pic::Save, Gear}}, {11450, {Pic::Bitmap, File}},
        {11440, {Pic::Save, File}},
        {11630, {Pic::Drawing2D, 0}}, {11190, {Pic::Export, 0}}, {11590, {Pic::Drawing2D, Plus}},
        {13170, {Pic::Print, 0}}, {ID_APP_EXIT, {Pic::Exit, 0}},
        // Declarations
        {11420, {Pic::Info, Gear}}, {11240, {Pic::Stair, Gear}}, {11150, {Pic::Drawing2D, Two}},
        {12650, {Pic::Limits, 0}}, {12660, {Pic::Contour, 0}}, {13150, {Pic::Limits, Gear}},
        // Support
        {13600, {Pic::Undo, 0}}, {13610, {Pic::Redo, 0}}, {11540, {Pic::Undo, Minus}},
        {11210, {Pic::SelectAll, 0}}, {11220, {Pic::SelectNone, 0}}, {11230, {Pic::SelectInvert, 0}},
        {11250, {Pic::SnapMid, 0}}, {11280, {Pic::SnapNear, 0}}, {11260, {Pic::SnapEnd, 0}},
        {11270, {Pic::SnapCross, 0}}, {13450, {Pic::Perpendicular, 0}}, {13460, {Pic::Parallel, 0}},
        {13060, {Pic::LocalPoint, 0}}, {11160, {Pic::Ortho, 0}}, {11170, {Pic::GridLock, 0}},
        {11180, {Pic::Grid, 0}}, {11340, {Pic::NodeLock, 0}}, {11350, {Pic::AdvancedSnap, 0}},
        {11360, {Pic::Paste, Reference}}, {11370, {Pic::Node, 0}}, {11410, {Pic::Redraw, Plus}},
        {13650, {Pic::Area, 0}}, {13660, {Pic::Distance, 0}}, {40012, {Pic::Info, 0}}, {13800, {Pic::Find, 0}},
        {13740, {Pic::Name, 0}}, {13070, {Pic::GetSettings, 0}}, {13680, {Pic::Check, 0}},
        {13690, {Pic::Node, Minus}}, {13980, {Pic::Contour, Plus}}, {11380, {Pic::Mode, 0}},
        {14340, {Pic::Sketch, 0}}, {11520, {Pic::LocalPoint, Two}}, {11530, {Pic::LocalPoint, Three}},
        {11550, {Pic::Units, 0}}, {11560, {Pic::Units, Two}},
        // Create
        {12490, {Pic::Copy, 0}}, {12540, {Pic::Paste, 0}}, {12500, {Pic::Copy, Plus}}, {12530, {Pic::Copy, File}},
        {12550, {Pic::Paste, File}}, {12510, {Pic::Copy, Closed}}, {12520, {Pic::Paste, Closed}},
        {13670, {Pic::Clone, 0}}, {13090, {Pic::Array, 0}}, {13220, {Pic::Offset, 0}}, {14362, {Pic::Tangent, 0}},
        {13700, {Pic::Explode, 0}}, {13790, {Pic::Axis, Plus}}, {13780, {Pic::Text, File}},
        {13730, {Pic::Quantity, 0}}, {17061, {Pic::Offset, Reference}},
        // Draw
        {14100, {Pic::Wall, 0}}, {14110, {Pic::Wall, Closed}}, {12590, {Pic::Axis, 0}}, {12670, {Pic::Axis, Reference}},
        {17030, {Pic::Axis, Reference}}, {12820, {Pic::Column, 0}}, {12830, {Pic::ColumnPoly, 0}},
        {12840, {Pic::ColumnCircle, 0}}, {12850, {Pic::Column, Edge}}, {12860, {Pic::Column, Corner}},
        {12870, {Pic::Column, Centre}}, {17000, {Pic::Column, Two}}, {17010, {Pic::Column, Three}},
        {12900, {Pic::Beam, 0}}, {12910, {Pic::Beam, Plus}}, {13810, {Pic::Panel, 0}}, {14170, {Pic::Beam, Minus}},
        {12570, {Pic::Slab, 0}}, {13110, {Pic::SlabHole, 0}}, {14350, {Pic::SlabEdge, 0}},
        {13580, {Pic::Slab, Two}}, {13590, {Pic::Slab, Three}}, {12680, {Pic::Foundation, 0}},
        {12690, {Pic::Foundation, Plus}}, {12710, {Pic::Footing, 0}}, {12720, {Pic::Footing, Centre}},
        {12730, {Pic::Footing, Corner}}, {12740, {Pic::Footing, Edge}}, {17040, {Pic::Footing, Two}},
        {17060, {Pic::Footing, Three}}, {12770, {Pic::Door, 0}}, {13620, {Pic::Door, Reference}},
        {13630, {Pic::Door, Two}}, {13640, {Pic::Door, Three}}, {13830, {Pic::Stair, 0}}, {14050, {Pic::Roof, 0}},
        {17020, {Pic::Roof, Reference}}, {14070, {Pic::RoofPlane, 0}}, {12560, {Pic::Line, 0}},
        {12930, {Pic::Polyline, 0}}, {12940, {Pic::Rectangle, 0}}, {12950, {Pic::Circle, 0}}, {13370, {Pic::Line, Gear}},
        {12960, {Pic::Arc, 0}}, {12970, {Pic::Arc, Three}}, {13990, {Pic::Curve, 0}}, {14000, {Pic::Curve, Two}},
        {14010, {Pic::Curve, Closed}}, {14020, {Pic::Curve, Closed | Two}}, {14330, {Pic::Freehand, 0}},
        {12980, {Pic::Text, 0}}, {13420, {Pic::Hatch, 0}}, {13400, {Pic::Hatch, Two}}, {13430, {Pic::Hatch, File}},
        {13270, {Pic::Dimension, 0}}, {13290, {Pic::Dimension, Two}}, {13300, {Pic::Dimension, Three}},
        {13310, {Pic::Dimension, Reference}}, {12760, {Pic::Level, 0}}, {13380, {Pic::Level, Two}},
        {12780, {Pic::Label, 0}}, {13710, {Pic::Bitmap, 0}}, {12990, {Pic::Library, 0}}, {13330, {Pic::Section, 0}},
        {14230, {Pic::Foundation, Reference}}, {14250, {Pic::Foundation, Gear}},
        // Modify
        {13260, {Pic::Erase, 0}}, {13190, {Pic::Move, 0}}, {13180, {Pic::Rotate, 0}}, {13230, {Pic::Mirror, 0}},
        {14361, {Pic::Mirror, Minus}}, {13760, {Pic::Scale, 0}}, {13770, {Pic::Scale, Reference}},
        {13200, {Pic::Trim, 0}}, {13210, {Pic::Extend, 0}}, {13940, {Pic::Break, 0}}, {13950, {Pic::Fillet, 0}},
        {13960, {Pic::Chamfer, 0}}, {13470, {Pic::Edit, 0}}, {14290, {Pic::Layer, 0}}, {12480, {Pic::Text, Reference}},
        {12610, {Pic::Node, 0}}, {12640, {Pic::NodeRotate, 0}}, {12620, {Pic::EndEdit, 0}}, {12630, {Pic::Trim, Gear}},
        {14130, {Pic::Wall, Plus}}, {14140, {Pic::Wall, Reference}}, {14150, {Pic::Wall, Two}},
        {14260, {Pic::Column, Reference}}, {11640, {Pic::Column, Gear | Two}}, {11620, {Pic::ColumnPoly, Plus}},
        {14030, {Pic::Slab, Reference}}, {13850, {Pic::Stair, Reference}}, {13860, {Pic::Stair, Two}},
        {13870, {Pic::Stair, Three}}, {13880, {Pic::Stair, Edge}}, {13890, {Pic::Stair, File}},
        {13900, {Pic::Stair, Minus}}, {13910, {Pic::Stair, Edge | Two}}, {13920, {Pic::Stair, Minus | Two}},
        {13930, {Pic::Direction, 0}}, {13750, {Pic::Foundation, Reference}}, {13530, {Pic::Door, Reference}},
        {14040, {Pic::RoofPlane, Plus}}, {11490, {Pic::Convert, 0}}, {11500, {Pic::Convert, Two}},
        {11510, {Pic::Convert, Three}},
        // Settings
        {12600, {Pic::Settings, 0}}, {13130, {Pic::Layer, Gear}}, {13140, {Pic::Grid, Gear}}, {13570, {Pic::Pens, 0}},
        {13410, {Pic::Reset, 0}}, {14120, {Pic::Wall, Gear}}, {12580, {Pic::Axis, Gear}}, {12890, {Pic::Column, Gear}},
        {12880, {Pic::ColumnPoly, Gear}}, {12920, {Pic::Beam, Gear}}, {13820, {Pic::Panel, Gear}},
        {14180, {Pic::Beam, Gear | Minus}}, {13120, {Pic::Slab, Gear}}, {12700, {Pic::Foundation, Gear}},
        {12750, {Pic::Footing, Gear}}, {12800, {Pic::Door, Gear}}, {13840, {Pic::Stair, Gear}},
        {14060, {Pic::Roof, Gear}}, {14080, {Pic::RoofPlane, Gear}}, {13000, {Pic::Library, Gear}},
        {13010, {Pic::Text, Gear}}, {13440, {Pic::Hatch, Gear}}, {13280, {Pic::Dimension, Gear}},
        {12790, {Pic::Level, Gear}}, {13390, {Pic::Level, Gear | Two}}, {12810, {Pic::Label, Gear}},
        {13720, {Pic::Bitmap, Gear}}, {13320, {Pic::Dimension, Gear | Reference}}, {13970, {Pic::Fillet, Gear}},
        // View
        {13020, {Pic::ZoomWindow, 0}}, {13030, {Pic::ZoomExtents, 0}}, {13040, {Pic::ZoomPrevious, 0}},
        {13050, {Pic::ZoomAll, 0}}, {14360, {Pic::ZoomSelect, 0}}, {13080, {Pic::Pan, 0}}, {13100, {Pic::Regen, 0}},
        {11200, {Pic::Redraw, 0}}, {14300, {Pic::Edit, Gear}}, {15000, {Pic::LocalPoint, Gear}},
        {15001, {Pic::Bar, 0}}, {15002, {Pic::Bar, Two}}, {15003, {Pic::Bar, Three}}, {ID_VIEW_STATUS_BAR, {Pic::Bar, Minus}},
        {11700, {Pic::Customize, 0}}, {17031, {Pic::Layer, 0}},
        // 3D
        {11390, {Pic::Render, 0}}, {11670, {Pic::OpenGL, 0}}, {11400, {Pic::Perspective, 0}},
        {11610, {Pic::Section, Reference}}, {13480, {Pic::Light, 0}}, {13490, {Pic::Light, Two}},
        {13500, {Pic::Light, Three}}, {13540, {Pic::Light, Gear}}, {13510, {Pic::Camera, 0}},
        {13520, {Pic::Camera, Plus}}, {13550, {Pic::Camera, Gear}}, {13560, {Pic::CameraPath, 0}},
        {11460, {Pic::Animation, 0}},
        // Window, help
        {ID_WINDOW_CASCADE, {Pic::Cascade, 0}}, {ID_WINDOW_TILE, {Pic::Tile, 0}}, {ID_WINDOW_ARRANGE, {Pic::Arrange, 0}},
        {11430, {Pic::OpenAll, 0}}, {12470, {Pic::CloseAll, 0}}, {14310, {Pic::NextWindow, 0}},
        {14320, {Pic::PreviousWindow, 0}}, {14270, {Pic::Help, 0}}, {14280, {Pic::About, 0}},
    };
    // The table lives until the program ends, so iterators into it stay valid, and find() from one
    // call can be compared with end() from another.
    return table;
}

// Colours of the pictograms.
const QColor kInk(30, 30, 40);
const QColor kBlue(40, 90, 190);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 140, 60);
// Shades are derived from this colour with lighter() and darker(), for the panel, the footing and
// the faces of the solid box, so changing it shifts those pictures too.
const QColor kConcrete(170, 170, 160);
const QColor kBrick(200, 110, 70);
const QColor kWood(190, 140, 80);
// An opaque off-white, not a see-through background: shapes filled with it hide what was painted
// before them, and several pictures depend on that.
const QColor kPaper(250, 250, 245);
const QColor kYellow(240, 200, 60);

// Builds the usual solid pen. The width is in canvas units and grows with the painter's scale, so
// the default 1.2 becomes 2.4 pixels in the 32 pixel image. The round cap makes a line reach half
// its width past both end points.
QPen Pen(const QColor& c, double w = 1.2)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Draws a shaft and a filled triangular head whose tip lies exactly on the end point. On return
// the brush is cleared, but the pen stays at this colour and width, so callers set their own pen
// before they draw more outlines.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(Pen(c, 1.3));
    p.drawLine(from, to);
    // The direction of the shaft in radians. The head's back corners lie 3 units behind the tip,
    // turned 0.5 radians to either side. For an arrow from (8, 8) to (14.5, 8) the angle is 0 and
    // the corners fall at about (11.87, 9.44) and (11.87, 6.56).
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double s = 3.0;
    QPolygonF head({to, to - QPointF(s * std::cos(a - 0.5), s * std::sin(a - 0.5)),
                    to - QPointF(s * std::cos(a + 0.5), s * std::sin(a + 0.5))});
    p.setBrush(c);
    p.drawPolygon(head);
    // Clearing the brush is a rule shared by the helpers and the picture cases: later rectangles
    // and ellipses are hollow only because no fill is left over.
    p.setBrush(Qt::NoBrush);
}

// Draws the lens and handle that the zoom pictures and Find start from. The lens is centred on
// (6.5, 6.5) and spans 2 to 11 both ways, so a symbol meant to sit in the glass has to be drawn
// afterwards and within that range.
void Magnifier(QPainter& p)
{
    p.setPen(Pen(kInk, 1.4));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kInk, 2.4));
    // On the diagonal the rim passes at about 9.68, so a handle starting at 10 joins it through
    // its thick round cap.
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

// Draws a filled rectangle with an ink outline. The fill is opaque, so a sheet covers whatever
// lies beneath it, and the ink pen of width 1.0 is still set on return.
void Sheet(QPainter& p, QRectF r, const QColor& fill = kPaper)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(fill);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

// Paints from back to front: the blue body first, then the two lighter panels over it. Reversing
// the order would hide the panels.
void Disk(QPainter& p)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kBlue);
    p.drawRect(QRectF(2, 2, 12, 12));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 2, 7, 5));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(4, 9.5, 8, 4.5));
    p.setBrush(Qt::NoBrush);
}

void Folder(QPainter& p)
{
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(kYellow);
    // The outline runs clockwise from the top left; the slope from (6, 4) to (7.5, 5.5) forms the
    // tab.
    QPolygonF f({QPointF(1.5, 4), QPointF(6, 4), QPointF(7.5, 5.5), QPointF(14.5, 5.5), QPointF(14.5, 13.5),
                 QPointF(1.5, 13.5)});
    p.drawPolygon(f);
    p.setBrush(Qt::NoBrush);
}

// Draws a piece of wall as one thick line, with a and b on its centre line. A band at y = 11 with
// width 3.4 covers y from 9.3 to 12.7.
void WallBand(QPainter& p, QPointF a, QPointF b)
{
    QPen band(kBrick, 3.4);
    // A flat cap ends the band exactly at a and b. The round cap from Pen() would add 1.7 units at
    // each end and narrow the opening in the door picture.
    band.setCapStyle(Qt::FlatCap);
    p.setPen(band);
    p.drawLine(a, b);
    QPen edge(kInk, 0.8);
    p.setPen(edge);
}

// Fills a rectangle with parallel lines rising to the right at 45 degrees, without an outline. The
// step must be positive, because the loop moves forward by it and would not end with zero.
void Hatching(QPainter& p, QRectF r, const QColor& c, double step = 3.0)
{
    // Saving and restoring keeps the clip rectangle and the thin pen from reaching the drawing
    // that follows.
    p.save();
    p.setClipRect(r);
    p.setPen(Pen(c, 0.8));
    // Each line climbs the full height while moving the same distance to the right, so the first
    // must start one height left of the rectangle to cover its upper left part. For the column,
    // with left 4, size 8 and step 2.5, x takes the values -4, -1.5, 1, 3.5, 6, 8.5 and 11; the
    // clip removes what sticks out.
    for (double x = r.left() - r.height(); x < r.right(); x += step)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    p.restore();
}

// Draws small windows in list order, so a later one covers an earlier one where they overlap. The
// title bar is painted after the sheet, since the sheet's fill would hide it.
void Windows(QPainter& p, std::initializer_list<QRectF> rects)
{
    for (const QRectF& r : rects) {
        Sheet(p, r);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 2), kBlue);
    }
}

// Paints one base picture in canvas units. It expects a painter without a brush and leaves it that
// way, but makes no promise about the pen. Some pictures call it again for a simpler picture and
// add to that; such calls must not form a circle. The switch has no default, which lets a compiler
// that checks enum switches report a missing case.
void DrawPicture(QPainter& p, Pic pic)
{
    switch (pic) {
    case Pic::None: break;
    case Pic::Line:
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
        // fillRect takes its colour directly and ignores pen and brush. The end squares come after
        // the line so that they cover its round ends.
        p.fillRect(QRectF(1, 12, 3, 3), kBlue);
        p.fillRect(QRectF(12, 1, 3, 3), kBlue);
        break;
    case Pic::Polyline:
        p.setPen(Pen(kInk, 1.4));
        p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(5, 4), QPointF(10, 10), QPointF(14, 3)}));
        break;
    case Pic::Rectangle:
        p.setPen(Pen(kInk, 1.4));
        p.drawRect(QRectF(2.5, 4.5, 11, 8));
        break;
    case Pic::Circle:
        p.setPen(Pen(kInk, 1.4));
        p.drawEllipse(QPointF(8, 8), 6, 6);
        p.fillRect(QRectF(7, 7, 2, 2), kBlue);
        break;
    case Pic::Arc:
        p.setPen(Pen(kInk, 1.4));
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // hence the factor 16 throughout. Here 0 to 180 degrees gives the upper half of a circle
        // around (8, 9), the point the blue square then marks.
        p.drawArc(QRectF(2, 3, 12, 12), 0, 180 * 16);
        p.fillRect(QRectF(7, 8, 2, 2), kBlue);
        break;
    case Pic::Curve: {
        QPainterPath path(QPointF(2, 12));
        path.cubicTo(QPointF(4, 1), QPointF(11, 15), QPointF(14, 4));
        p.setPen(Pen(kInk, 1.4));
        p.drawPath(path);
        // The two thin lines are the curve's control arms, from the start to the first control
        // point and from the second one to the end. They repeat the numbers of the path above, so
        // both must change together.
        p.setPen(Pen(kBlue, 0.8));
        p.drawLine(QPointF(2, 12), QPointF(4, 1));
        p.drawLine(QPointF(11, 15), QPointF(14, 4));
        break;
    }
    case Pic::Freehand: {
        QPainterPath path(QPointF(2, 10));
        path.cubicTo(QPointF(4, 2), QPointF(6, 14), QPointF(8, 7));
        // Starts where the first piece ended, at (8, 7), and leaves in nearly the direction it
        // arrived, so the stroke shows no sharp corner.
        path.cubicTo(QPointF(10, 2), QPointF(12, 13), QPointF(14, 5));
        p.setPen(Pen(kInk, 1.3));
        p.drawPath(path);
        break;
    }
    case Pic::Wall:
        WallBand(p, QPointF(2, 11), QPointF(14, 11));
        // Starts on the centre line of the horizontal band, so the two bands overlap and leave no
        // notch at the junction.
        WallBand(p, QPointF(4, 11), QPointF(4, 2));
        break;
    case Pic::Axis: {
        QPen dash(kRed, 1.0);
        // Dash lengths count in pen widths, not canvas units. With width 1.0 this gives a dash of
        // 4, a gap of 1.5, a dot of 1 and a gap of 1.5; the same figures with a wider pen would
        // give a longer pattern.
        dash.setDashPattern({4, 1.5, 1, 1.5});
        p.setPen(dash);
        p.drawLine(QPointF(8, 6), QPointF(8, 15));
        p.setPen(Pen(kRed, 1.1));
        p.setBrush(kPaper);
        // The line starts at y = 6, inside the circle, which reaches down to 7. The paper fill
        // hides that overlap, so the circle has to come second.
        p.drawEllipse(QPointF(8, 4), 3, 3);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case Pic::Column:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawRect(QRectF(4, 4, 8, 8));
        p.setBrush(Qt::NoBrush);
        // Uses the same rectangle as the fill; the lines go on top of the concrete colour and are
        // clipped to it.
        Hatching(p, QRectF(4, 4, 8, 8), kInk, 2.5);
        break;
    case Pic::ColumnPoly:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(13, 4), QPointF(13, 8), QPointF(8, 8), QPointF(8, 13),
                                 QPointF(3, 13)}));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::ColumnCircle:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Beam: {
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(kConcrete);
        p.drawRect(QRectF(1.5, 6, 13, 4));
        QPen dash(kInk, 0.8);
        dash.setDashPattern({2, 1.5});
        // The brush is still set here, which does no harm because a plain line has no area to
        // fill.
        p.setPen(dash);
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.setBrush(Qt::NoBrush);
        break;
    }
    case Pic::Panel:
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(kConcrete.lighter(110));
        p.drawRect(QRectF(6, 1.5, 4, 13));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, 8), QPointF(10, 8));
        break;
    case Pic::Slab:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(225, 225, 215));
        p.drawRect(QRectF(2, 3, 12, 10));
        p.setBrush(Qt::NoBrush);
        // The diagonals join the corners of the whole slab. In SlabHole they cross only the
        // opening, and that tells the two pictures apart.
        p.drawLine(QPointF(2, 3), QPointF(14, 13));
        p.drawLine(QPointF(14, 3), QPointF(2, 13));
        break;
    case Pic::SlabHole:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(225, 225, 215));
        p.drawRect(QRectF(2, 3, 12, 10));
        // The opening is painted white over the slab, not cut out, so it stays white on a toolbar
        // of another colour.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 6, 5, 4));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, 6), QPointF(11, 10));
        p.drawLine(QPointF(11, 6), QPointF(6, 10));
        break;
    case Pic::SlabEdge:
        p.setPen(Pen(kInk, 0.8));
        p.drawRect(QRectF(2, 3, 12, 10));
        // The thick line is drawn over the lower side of the thin outline, so that side alone
        // stands out.
        p.setPen(Pen(kBlue, 2.4));
        p.drawLine(QPointF(2, 13), QPointF(14, 13));
        break;
    case Pic::Foundation:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(10, 2), QPointF(10, 9), QPointF(14, 9), QPointF(14, 14),
                                 QPointF(2, 14), QPointF(2, 9), QPointF(6, 9)}));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Footing:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(215, 215, 205));
        p.drawRect(QRectF(2, 2, 12, 12));
        // The darker square is the column on the footing and must follow the larger one, whose
        // fill would cover it.
        p.setBrush(kConcrete.darker(115));
        p.drawRect(QRectF(6, 6, 4, 4));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Door:
        // The two wall pieces leave an opening from x = 5 to x = 13; the leaf then stands on the
        // left jamb at (5, 13).
        WallBand(p, QPointF(1, 13), QPointF(5, 13));
        WallBand(p, QPointF(13, 13), QPointF(15, 13));
        p.setPen(Pen(kWood.darker(130), 1.3));
        p.drawLine(QPointF(5, 13), QPointF(5, 4));
        p.setPen(Pen(kInk, 0.8));
        // drawArc wants the box of the full circle, which is why x is negative. The box is centred
        // on the hinge (5, 13) with radius 8, and its first quarter runs from the right jamb at
        // (13, 13) up to (5, 5).
        p.drawArc(QRectF(-3, 5, 16, 16), 0, 90 * 16);
        break;
    case Pic::Stair:
        p.setPen(Pen(kInk, 1.2));
        // Each step rises 3 units, through y = 11, 8, 5 and 2, and the treads are 3.5 long except
        // for the shorter last one.
        p.drawPolyline(QPolygonF({QPointF(1.5, 14), QPointF(1.5, 11), QPointF(5, 11), QPointF(5, 8), QPointF(8.5, 8),
                                  QPointF(8.5, 5), QPointF(12, 5), QPointF(12, 2), QPointF(14.5, 2)}));
        break;
    case Pic::Roof:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBrick);
        p.drawPolygon(QPolygonF({QPointF(1, 10), QPointF(8, 3), QPointF(15, 10)}));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 10, 9, 4.5));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::RoofPlane:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBrick.lighter(120));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6, 3), QPointF(14, 3), QPointF(10, 13)}));
        p.setBrush(Qt::NoBrush);
        // Comes after the fill, and the pen it leaves behind is harmless because nothing else in
        // this case is stroked.
        Arrow(p, QPointF(8, 11), QPointF(8.8, 5.5), kInk);
        break;
    case Pic::Text: {
        // A pen writing a line of script.
        p.setPen(Pen(kInk, 1.3));
        QPainterPath path(QPointF(2, 12));
        path.cubicTo(QPointF(3, 8), QPointF(5, 8), QPointF(5, 12));
        path.cubicTo(QPointF(6, 8), QPointF(8, 8), QPointF(8, 12));
        p.drawPath(path);
        p.setPen(Pen(kBlue, 1.8));
        p.drawLine(QPointF(9, 12), QPointF(14, 3));
        p.setPen(Pen(kInk, 0.8));
        p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
        break;
    }
    case Pic::Hatch:
        p.setPen(Pen(kInk, 1.0));
        p.drawRect(QRectF(2, 2, 12, 12));
        Hatching(p, QRectF(2, 2, 12, 12), kBlue, 3.0);
        break;
    case Pic::Dimension:
        p.setPen(Pen(kInk, 0.9));
        p.drawLine(QPointF(2, 4), QPointF(2, 13));
        p.drawLine(QPointF(14, 4), QPointF(14, 13));
        // Two arrows from a shared middle point make one line with a head at each end. The tips
        // stop half a unit short of the end lines at 2 and 14, so the heads remain distinct.
        Arrow(p, QPointF(8, 9), QPointF(2.5, 9), kInk);
        Arrow(p, QPointF(8, 9), QPointF(13.5, 9), kInk);
        p.setPen(Pen(kRed, 1.0));
        p.drawLine(QPointF(6, 6), QPointF(10, 6));
        break;
    case Pic::Level:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kInk);
        // The tip of the filled triangle at (7, 12) rests on the horizontal line drawn below.
        p.drawPolygon(QPolygonF({QPointF(4, 8), QPointF(10, 8), QPointF(7, 12)}));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(1, 12), QPointF(15, 12));
        p.setPen(Pen(kRed, 1.0));
        p.drawLine(QPointF(8, 4), QPointF(14, 4));
        break;
    case Pic::Label:
        p.setPen(Pen(kInk, 1.0));
        p.drawLine(QPointF(2, 14), QPointF(7, 7));
        p.drawLine(QPointF(7, 7), QPointF(14, 7));
        p.setPen(Pen(kRed, 1.0));
        p.drawLine(QPointF(8, 4.5), QPointF(13, 4.5));
        p.fillRect(QRectF(1, 13, 2.5, 2.5), kInk);
        break;
    case Pic::Bitmap:
        // Passes its own fill to get a tinted background in place of paper.
        Sheet(p, QRectF(1.5, 2.5, 13, 11), QColor(200, 225, 250));
        p.setPen(Pen(kGreen.darker(120), 1.0));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6, 7), QPointF(9, 11), QPointF(11, 9), QPointF(14, 13)}));
        p.setBrush(kYellow);
        // Removes the outline from the yellow disc. The painter keeps this empty pen after the
        // case ends, so whatever is drawn next has to set a pen of its own before stroking.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Library:
        // A chair seen from above.
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kWood);
        p.drawRect(QRectF(4, 6, 8, 8));
        p.setBrush(kWood.darker(130));
        p.drawRect(QRectF(4, 2.5, 8, 2.5));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Section:
        p.setPen(Pen(kInk, 1.6));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        Arrow(p, QPointF(2.5, 8), QPointF(2.5, 3), kRed);
        Arrow(p, QPointF(13.5, 8), QPointF(13.5, 3), kRed);
        break;
    case Pic::ZoomWindow:
        Magnifier(p);
        p.setPen(Pen(kBlue, 0.9));
        // A 4 unit square around the lens centre (6.5, 6.5), small enough to stay inside the
        // glass.
        p.drawRect(QRectF(4.5, 4.5, 4, 4));
        break;
    case Pic::ZoomExtents:
        Magnifier(p);
        p.setPen(Pen(kBlue, 1.0));
        p.drawLine(QPointF(4, 9), QPointF(9, 4));
        break;
    case Pic::ZoomPrevious:
        Magnifier(p);
        Arrow(p, QPointF(9, 6.5), QPointF(4, 6.5), kBlue);
        break;
    case Pic::ZoomAll:
        Magnifier(p);
        p.setPen(Pen(kBlue, 1.0));
        p.drawRect(QRectF(3.5, 3.5, 6, 6));
        break;
    case Pic::ZoomSelect:
        Magnifier(p);
        p.fillRect(QRectF(5, 5, 3, 3), kRed);
        break;
    case Pic::Pan:
        // Four arrows leave the centre (8, 8) and stop 1.5 units from the canvas border, which
        // keeps the tips from being cut off.
        Arrow(p, QPointF(8, 8), QPointF(8, 1.5), kInk);
        Arrow(p, QPointF(8, 8), QPointF(8, 14.5), kInk);
        Arrow(p, QPointF(8, 8), QPointF(1.5, 8), kInk);
        Arrow(p, QPointF(8, 8), QPointF(14.5, 8), kInk);
        break;
    case Pic::Regen:
        p.setPen(Pen(kGreen, 1.5));
        // Starts at 30 degrees and turns through 280, leaving an 80 degree gap at the right. The
        // arrow sits at that gap and makes the ring read as a rotation.
        p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 280 * 16);
        Arrow(p, QPointF(12, 4), QPointF(13, 7), kGreen);
        break;
    case Pic::Redraw:
        Sheet(p, QRectF(2, 2, 12, 12));
        p.setPen(Pen(kGreen, 1.3));
        p.drawArc(QRectF(5, 5, 6, 6), 30 * 16, 280 * 16);
        break;
    case Pic::Copy:
        Sheet(p, QRectF(2, 2, 8, 9));
        // The second sheet hides the lower right part of the first, so the order makes it the
        // front one.
        Sheet(p, QRectF(6, 5, 8, 9));
        break;
    case Pic::Paste:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kWood);
        p.drawRect(QRectF(2, 3, 10, 12));
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(5, 1.5, 4, 3));
        p.setBrush(Qt::NoBrush);
        // Drawn last so that the sheet lies over the board; the helper also clears the brush.
        Sheet(p, QRectF(7, 7, 7, 8));
        break;
    case Pic::Move:
        p.setPen(Pen(kInk, 0.8));
        p.drawRect(QRectF(2, 9, 5, 5));
        Arrow(p, QPointF(5, 11), QPointF(13, 3), kBlue);
        break;
    case Pic::Rotate:
        p.setPen(Pen(kInk, 0.8));
        p.drawRect(QRectF(5, 5, 6, 6));
        p.setPen(Pen(kBlue, 1.3));
        p.drawArc(QRectF(1.5, 1.5, 13, 13), 100 * 16, 250 * 16);
        Arrow(p, QPointF(5.5, 2.5), QPointF(8.5, 1.5), kBlue);
        break;
    case Pic::Mirror: {
        QPen dash(kRed, 1.0);
        dash.setDashPattern({2, 1.5});
        // The axis is at x = 8, and each point of the right triangle is 16 minus x of the left
        // one, so (2, 12) becomes (14, 12). Moving one triangle means moving the other.
        p.setPen(dash);
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(6, 12), QPointF(2, 12)}));
        // Clearing the brush between the triangles is what leaves the second one hollow while the
        // first is filled.
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(10, 4), QPointF(10, 12), QPointF(14, 12)}));
        break;
    }
    case Pic::Scale:
        p.setPen(Pen(kInk, 0.9));
        p.drawRect(QRectF(2, 9, 5, 5));
        // Both squares share the lower left corner (2, 14), so the larger looks like the smaller
        // one grown from a fixed point.
        p.drawRect(QRectF(2, 3, 11, 11));
        Arrow(p, QPointF(6, 10), QPointF(12, 4), kBlue);
        break;
    case Pic::Trim:
        p.setPen(Pen(kRed, 1.4));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.setPen(Pen(kInk, 1.3));
        p.drawLine(QPointF(1, 8), QPointF(8, 8));
        // The remainder of the line beyond the red cutting edge is drawn in a paler shade of the
        // ink colour and starts one unit later, so it reads as cut away.
        p.setPen(Pen(kInk.lighter(250), 1.0));
        p.drawLine(QPointF(9, 8), QPointF(15, 8));
        break;
    case Pic::Extend:
        p.setPen(Pen(kRed, 1.4));
        p.drawLine(QPointF(14, 1), QPointF(14, 15));
        p.setPen(Pen(kInk, 1.3));
        p.drawLine(QPointF(1, 8), QPointF(7, 8));
        // The arrow carries on from the end of the existing line at (7, 8) and stops one unit
        // before the red boundary at x = 14.
        Arrow(p, QPointF(7, 8), QPointF(13, 8), kBlue);
        break;
    case Pic::Erase:
        p.setPen(Pen(kRed, 2.2));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    case Pic::Fillet:
        p.setPen(Pen(kInk, 1.3));
        p.drawLine(QPointF(2, 14), QPointF(2, 8));
        // The box has its centre at (8, 8) and radius 6, so the quarter from 90 to 180 degrees
        // runs from (8, 2) to (2, 8). These are the ends of the two straight lines; altering the
        // radius means altering both.
        p.drawArc(QRectF(2, 2, 12, 12), 90 * 16, 90 * 16);
        p.drawLine(QPointF(8, 2), QPointF(14, 2));
        break;
    case Pic::Chamfer:
        p.setPen(Pen(kInk, 1.3));
        p.drawPolyline(QPolygonF({QPointF(2, 14), QPointF(2, 7), QPointF(7, 2), QPointF(14, 2)}));
        break;
    case Pic::Break:
        p.setPen(Pen(kInk, 1.3));
        p.drawLine(QPointF(1, 8), QPointF(6, 8));
        p.drawLine(QPointF(10, 8), QPointF(15, 8));
        p.setPen(Pen(kRed, 1.0));
        p.drawLine(QPointF(6, 5), QPointF(6, 11));
        p.drawLine(QPointF(10, 5), QPointF(10, 11));
        break;
    case Pic::Offset:
        p.setPen(Pen(kInk, 1.3));
        // This arc and the next share the centre (9, 13), with radii 7 and 3.5, so the distance
        // between them stays the same along the whole curve.
        p.drawArc(QRectF(2, 6, 14, 14), 90 * 16, 90 * 16);
        p.setPen(Pen(kBlue, 1.3));
        p.drawArc(QRectF(5.5, 9.5, 7, 7), 90 * 16, 90 * 16);
        break;
    case Pic::Array:
        // Nine squares of 3 units at 1.5, 6.5 and 11.5 in both directions, the last ending at
        // 14.5. The one in the upper left is blue to mark it as the original.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p.fillRect(QRectF(1.5 + i * 5, 1.5 + j * 5, 3, 3), i == 0 && j == 0 ? kBlue : kInk);
        break;
    case Pic::Clone:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawRect(QRectF(2, 2, 6, 6));
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kBlue, 1.0));
        p.drawRect(QRectF(8, 8, 6, 6));
        break;
    case Pic::Explode:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(2, 5), QPointF(6, 2));
        p.drawLine(QPointF(10, 2), QPointF(14, 5));
        p.drawLine(QPointF(14, 11), QPointF(10, 14));
        p.drawLine(QPointF(6, 14), QPointF(2, 11));
        p.fillRect(QRectF(7, 7, 2, 2), kRed);
        break;
    case Pic::Tangent:
        p.setPen(Pen(kInk, 1.1));
        p.drawEllipse(QPointF(5, 10), 3.5, 3.5);
        p.drawEllipse(QPointF(11.5, 9), 3, 3);
        p.setPen(Pen(kBlue, 1.2));
        // The line is matched to the circles by eye: at x = 5 it passes at about 6.21 while the
        // first circle's top is at 6.5. The pen widths close that gap.
        p.drawLine(QPointF(1, 6.5), QPointF(15, 5.5));
        break;
    case Pic::Edit:
        p.setPen(Pen(kInk, 0.9));
        p.drawRect(QRectF(2, 6, 8, 8));
        p.setPen(Pen(kWood.darker(140), 2.2));
        p.drawLine(QPointF(7, 9), QPointF(14, 2));
        p.setPen(Pen(kRed, 2.2));
        p.drawLine(QPointF(13, 3), QPointF(14, 2));
        break;
    case Pic::Layer:
        // Each sheet lies 3 units lower than the one before and is painted over it, so the blue
        // one, drawn last, is in front and fully visible.
        for (int i = 0; i < 3; ++i) {
            p.setPen(Pen(kInk, 0.9));
            p.setBrush(i == 2 ? kBlue.lighter(150) : kPaper);
            p.drawPolygon(QPolygonF({QPointF(8, 3.5 + i * 3), QPointF(14, 6 + i * 3), QPointF(8, 8.5 + i * 3),
                                     QPointF(2, 6 + i * 3)}));
        }
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Node:
        p.setPen(Pen(kInk, 1.0));
        p.drawLine(QPointF(1, 12), QPointF(8, 8));
        p.drawLine(QPointF(8, 8), QPointF(15, 12));
        p.drawLine(QPointF(8, 8), QPointF(8, 1));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(8, 8), 2.3, 2.3);
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::NodeRotate:
        // Reuses the node picture and adds an arc beneath it, from 200 to 320 degrees through the
        // lowest point. Changes to Node therefore show up here and in NodeLock.
        DrawPicture(p, Pic::Node);
        p.setPen(Pen(kBlue, 1.0));
        p.drawArc(QRectF(2, 2, 12, 12), 200 * 16, 120 * 16);
        break;
    case Pic::EndEdit:
        p.setPen(Pen(kInk, 1.3));
        p.drawLine(QPointF(2, 13), QPointF(10, 5));
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kBlue);
        // The line above ends at (10, 5), inside this square, and the fill covers that end.
        p.drawRect(QRectF(9, 2, 5, 5));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::New:
        Sheet(p, QRectF(3, 1.5, 10, 13));
        p.setPen(Pen(kInk, 0.8));
        p.drawLine(QPointF(10, 1.5), QPointF(13, 4.5));
        break;
    case Pic::Open:
        Folder(p);
        Arrow(p, QPointF(8, 12), QPointF(8, 7), kGreen);
        break;
    case Pic::Save:
        Disk(p);
        break;
    case Pic::SaveAs:
        Disk(p);
        p.setPen(Pen(kRed, 1.6));
        p.drawLine(QPointF(9, 15), QPointF(15, 9));
        break;
    case Pic::Close:
        Sheet(p, QRectF(3, 1.5, 10, 13));
        p.setPen(Pen(kRed, 1.6));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case Pic::Print:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kPaper);
        // Painted from back to front: the paper going in, the printer body over its lower edge,
        // then the printed page over the body.
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(QRectF(1.5, 6, 13, 6));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 10, 8, 4.5));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Import:
        Sheet(p, QRectF(7, 2, 7, 12));
        Arrow(p, QPointF(1, 8), QPointF(10, 8), kGreen);
        break;
    case Pic::Export:
        Sheet(p, QRectF(2, 2, 7, 12));
        Arrow(p, QPointF(6, 8), QPointF(15, 8), kBlue);
        break;
    case Pic::Undo:
        p.setPen(Pen(kBlue, 1.5));
        p.drawArc(QRectF(3, 4, 10, 9), 0, 160 * 16);
        Arrow(p, QPointF(3.5, 7), QPointF(3, 11), kBlue);
        break;
    case Pic::Redo:
        p.setPen(Pen(kBlue, 1.5));
        // Mirrors Undo about x = 8: an arc from 0 to 160 degrees there becomes 20 to 180 here, and
        // the arrow's x values 3.5 and 3 become 12.5 and 13.
        p.drawArc(QRectF(3, 4, 10, 9), 20 * 16, 160 * 16);
        Arrow(p, QPointF(12.5, 7), QPointF(13, 11), kBlue);
        break;
    case Pic::SelectAll: {
        QPen dash(kInk, 0.9);
        dash.setDashPattern({1.5, 1.5});
        p.setPen(dash);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        // The filled squares stand for selected items. SelectNone draws the same two as outlines,
        // and SelectInvert shows one of each, so the three pictures should keep matching
        // positions.
        p.fillRect(QRectF(4, 4, 3, 3), kRed);
        p.fillRect(QRectF(9, 9, 3, 3), kRed);
        break;
    }
    case Pic::SelectNone: {
        QPen dash(kInk, 0.9);
        dash.setDashPattern({1.5, 1.5});
        p.setPen(dash);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Pen(kInk, 0.9));
        p.drawRect(QRectF(4, 4, 3, 3));
        p.drawRect(QRectF(9, 9, 3, 3));
        break;
    }
    case Pic::SelectInvert:
        p.fillRect(QRectF(4, 4, 3, 3), kRed);
        p.setPen(Pen(kInk, 0.9));
        p.drawRect(QRectF(9, 9, 3, 3));
        Arrow(p, QPointF(7, 12), QPointF(3, 12), kBlue);
        Arrow(p, QPointF(9, 4), QPointF(13, 4), kBlue);
        break;
    case Pic::SnapMid:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 12), QPointF(15, 12));
        p.setPen(Pen(kRed, 1.2));
        p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(11.5, 11), QPointF(4.5, 11)}));
        break;
    case Pic::SnapEnd:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 14), QPointF(11, 4));
        p.setPen(Pen(kRed, 1.2));
        // The square is centred on (11, 4), the end of the line above; the crossing marker in the
        // next case likewise has its centre at (8, 8), where the two lines meet.
        p.drawRect(QRectF(9, 2, 4, 4));
        break;
    case Pic::SnapCross:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 14), QPointF(15, 2));
        p.drawLine(QPointF(1, 2), QPointF(15, 14));
        p.setPen(Pen(kRed, 1.2));
        p.drawRect(QRectF(5.5, 5.5, 5, 5));
        break;
    case Pic::SnapNear:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 12), QPointF(15, 12));
        p.setPen(Pen(kRed, 1.2));
        p.drawEllipse(QPointF(10, 9), 2.7, 2.7);
        break;
    case Pic::Perpendicular:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 13), QPointF(15, 13));
        p.setPen(Pen(kBlue, 1.2));
        p.drawLine(QPointF(8, 13), QPointF(8, 2));
        p.setPen(Pen(kRed, 0.9));
        p.drawPolyline(QPolygonF({QPointF(8, 10), QPointF(11, 10), QPointF(11, 13)}));
        break;
    case Pic::Parallel:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 12), QPointF(12, 3));
        p.setPen(Pen(kBlue, 1.2));
        // The first line moved by (3, 3), which keeps the two exactly parallel.
        p.drawLine(QPointF(4, 15), QPointF(15, 6));
        break;
    case Pic::LocalPoint:
        Arrow(p, QPointF(4, 12), QPointF(4, 2), kGreen);
        Arrow(p, QPointF(4, 12), QPointF(14, 12), kRed);
        // Covers the point where the two arrows start, so it has to be drawn after them.
        p.fillRect(QRectF(3, 11, 2, 2), kInk);
        break;
    case Pic::Ortho:
        p.setPen(Pen(kInk, 1.4));
        p.drawPolyline(QPolygonF({QPointF(3, 2), QPointF(3, 13), QPointF(14, 13)}));
        p.setPen(Pen(kRed, 0.9));
        p.drawRect(QRectF(3, 9, 4, 4));
        break;
    case Pic::Grid:
        // Sixteen dots with a spacing of 4, at 2, 6, 10 and 14. GridLock draws this case first and
        // adds a pointer to it.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                p.fillRect(QRectF(2 + i * 4, 2 + j * 4, 1.5, 1.5), kInk);
        break;
    case Pic::GridLock:
        DrawPicture(p, Pic::Grid);
        p.setPen(Pen(kRed, 1.4));
        p.drawLine(QPointF(2.7, 13.7), QPointF(10.7, 5.7));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(10.7, 5.7), 1.6, 1.6);
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::NodeLock:
        DrawPicture(p, Pic::Node);
        p.setPen(Pen(kBlue, 1.0));
        p.drawEllipse(QPointF(8, 8), 5, 5);
        break;
    case Pic::AdvancedSnap: {
        p.setPen(Pen(kInk, 1.1));
        p.drawLine(QPointF(1, 12), QPointF(10, 12));
        QPen dash(kGreen, 1.0);
        dash.setDashPattern({1.5, 1.5});
        p.setPen(dash);
        p.drawLine(QPointF(10, 12), QPointF(10, 2));
        p.drawLine(QPointF(1, 4), QPointF(15, 4));
        p.setPen(Pen(kRed, 1.1));
        // The red cross has its middle at (10, 4), the point where the two dashed guide lines
        // meet.
        p.drawLine(QPointF(8, 2), QPointF(12, 6));
        p.drawLine(QPointF(12, 2), QPointF(8, 6));
        break;
    }
    case Pic::Area:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(180, 210, 240));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(4, 3), QPointF(13, 5), QPointF(14, 13)}));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Distance:
        Arrow(p, QPointF(8, 8), QPointF(1.5, 8), kInk);
        Arrow(p, QPointF(8, 8), QPointF(14.5, 8), kInk);
        p.setPen(Pen(kInk, 1.0));
        p.drawLine(QPointF(1, 4), QPointF(1, 12));
        p.drawLine(QPointF(15, 4), QPointF(15, 12));
        break;
    case Pic::Info:
        p.setPen(Pen(kBlue, 1.2));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setBrush(kBlue);
        // The dot and the stem are filled without an outline. The empty pen is still set when the
        // case ends, also for About, which draws this same picture; marks drawn afterwards choose
        // their own pen.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
        p.drawRect(QRectF(7, 7, 2, 5.5));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Find:
        Magnifier(p);
        p.setPen(Pen(kRed, 1.0));
        p.drawLine(QPointF(5, 5), QPointF(8, 8));
        break;
    case Pic::Name:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(6, 3.5), QPointF(14.5, 3.5), QPointF(14.5, 12.5),
                                 QPointF(6, 12.5)}));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(5.5, 8), 1.3, 1.3);
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::GetSettings:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawRect(QRectF(1.5, 8, 6, 6));
        p.setBrush(Qt::NoBrush);
        Arrow(p, QPointF(5, 8), QPointF(11, 3), kGreen);
        break;
    case Pic::Check:
        // A plan outline looked over: a polygon with a gap marked at one corner.
        p.setPen(Pen(kInk, 1.1));
        // The outline is left open on purpose, from (2, 5) to (5, 2), and the red ring around
        // (3.5, 3.5) encloses that gap.
        p.drawPolyline(QPolygonF({QPointF(5, 2), QPointF(14, 2), QPointF(14, 14), QPointF(2, 14), QPointF(2, 5)}));
        p.setPen(Pen(kRed, 1.2));
        p.drawEllipse(QPointF(3.5, 3.5), 2.6, 2.6);
        break;
    case Pic::Contour: {
        QPen dash(kBlue, 1.3);
        dash.setDashPattern({3, 1.5});
        p.setPen(dash);
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(10, 3), QPointF(10, 7), QPointF(14, 7), QPointF(14, 13),
                                 QPointF(2, 13)}));
        break;
    }
    case Pic::Mode:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kConcrete);
        p.drawRect(QRectF(1.5, 1.5, 6, 6));
        p.setBrush(kBrick);
        p.drawRect(QRectF(8.5, 8.5, 6, 6));
        p.setBrush(Qt::NoBrush);
        Arrow(p, QPointF(8, 3), QPointF(12, 7), kBlue);
        break;
    case Pic::Sketch: {
        p.setPen(Pen(kInk.lighter(200), 1.0));
        QPainterPath path(QPointF(2, 12));
        path.quadTo(QPointF(5, 2), QPointF(8, 9));
        path.quadTo(QPointF(11, 14), QPointF(14, 4));
        p.drawPath(path);
        p.setPen(Pen(kWood.darker(120), 2.0));
        p.drawLine(QPointF(9, 14), QPointF(14, 9));
        break;
    }
    case Pic::Render: {
        // The gradient's centre is up and left of the disc's centre at (8, 8), so the disc looks
        // like a lit ball. Its far edge is about 9.3 units from the gradient centre, and past the
        // radius of 8 the colour stays blue.
        QRadialGradient g(QPointF(6, 6), 8);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, kBlue);
        p.setPen(Pen(kInk, 0.8));
        p.setBrush(g);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setBrush(Qt::NoBrush);
        break;
    }
    case Pic::OpenGL:
    case Pic::Perspective: {
        // Both pictures use the same three visible faces of a box; only the fill differs. The
        // solid one takes a plain front, a lighter top and a darker side, the other shows edges
        // only.
        const bool solid = pic == Pic::OpenGL;
        p.setPen(Pen(kInk, 0.9));
        // The explicit QBrush gives both branches a common type, since a QColor converts to QBrush
        // but not to a brush style.
        p.setBrush(solid ? kConcrete : QBrush(Qt::NoBrush));
        p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(10, 5), QPointF(10, 14), QPointF(2, 14)}));
        p.setBrush(solid ? kConcrete.lighter(120) : QBrush(Qt::NoBrush));
        p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(6, 1.5), QPointF(14, 1.5), QPointF(10, 5)}));
        p.setBrush(solid ? kConcrete.darker(120) : QBrush(Qt::NoBrush));
        p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(14, 1.5), QPointF(14, 10.5), QPointF(10, 14)}));
        p.setBrush(Qt::NoBrush);
        break;
    }
    case Pic::Light:
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(8, 6), 4.5, 4.5);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(6, 10.5, 4, 3.5));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Camera:
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(1.5, 5, 13, 8));
        p.drawRect(QRectF(4, 3, 4, 2));
        p.setBrush(QColor(160, 200, 240));
        p.drawEllipse(QPointF(8, 9), 2.8, 2.8);
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::CameraPath: {
        QPen dash(kBlue, 1.0);
        dash.setDashPattern({2, 1.5});
        p.setPen(dash);
        QPainterPath path(QPointF(1, 14));
        path.cubicTo(QPointF(4, 4), QPointF(10, 14), QPointF(14, 4));
        p.drawPath(path);
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(QRectF(9, 1.5, 6, 4));
        p.setBrush(Qt::NoBrush);
        break;
    }
    case Pic::Animation:
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(1.5, 2, 13, 12));
        p.setBrush(Qt::white);
        // Draws a row of holes along the top and bottom of the film strip, at x = 2.5, 5.7, 8.9
        // and 12.1; the last ends at 13.6, inside the strip.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(2.5 + i * 3.2, 3, 1.5, 1.5));
            p.drawRect(QRectF(2.5 + i * 3.2, 11.5, 1.5, 1.5));
        }
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(11, 8), QPointF(6, 10)}));
        p.setBrush(Qt::NoBrush);
        break;
    case Pic::Cascade: Windows(p, {QRectF(1.5, 1.5, 9, 7), QRectF(5.5, 6.5, 9, 7)}); break;
    case Pic::Tile: Windows(p, {QRectF(1.5, 2, 6, 12), QRectF(8.5, 2, 6, 12)}); break;
    case Pic::Arrange:
        Windows(p, {QRectF(1.5, 10, 6, 4), QRectF(8.5, 10, 6, 4)});
        break;
    case Pic::OpenAll:
        Windows(p, {QRectF(1.5, 1.5, 6, 6), QRectF(8.5, 1.5, 6, 6), QRectF(1.5, 8.5, 6, 6), QRectF(8.5, 8.5, 6, 6)});
        break;
    case Pic::CloseAll:
        Windows(p, {QRectF(1.5, 1.5, 9, 7), QRectF(5.5, 6.5, 9, 7)});
        p.setPen(Pen(kRed, 1.6));
        // The cross is placed on the front window, which spans 5.5 to 14.5 across and 6.5 to 13.5
        // down, so the windows must be drawn first.
        p.drawLine(QPointF(8, 9), QPointF(12, 13));
        p.drawLine(QPointF(12, 9), QPointF(8, 13));
        break;
    case Pic::NextWindow:
        Windows(p, {QRectF(1.5, 2, 9, 9)});
        Arrow(p, QPointF(7, 13), QPointF(15, 13), kGreen);
        break;
    case Pic::PreviousWindow:
        Windows(p, {QRectF(5.5, 2, 9, 9)});
        Arrow(p, QPointF(9, 13), QPointF(1, 13), kGreen);
        break;
    case Pic::Help:
        // A life ring.
        p.setPen(Pen(kRed, 3.0));
        p.drawEllipse(QPointF(8, 8), 5, 5);
        // Slightly wider than the red ring's 3.0, so that no red shows along the edges of the
        // white bands.
        p.setPen(Pen(Qt::white, 3.2));
        // Four bands at 45, 135, 225 and 315 degrees. In sixteenths, subtracting 160 starts 10
        // degrees early and 320 spans 20 degrees, so the first runs from 35 to 55. The round caps
        // add 1.6 units at each end, roughly 18 degrees at this radius, so the bands look much
        // wider than 20 degrees.
        for (int a = 45; a < 360; a += 90)
            p.drawArc(QRectF(3, 3, 10, 10), a * 16 - 160, 320);
        break;
    case Pic::About:
        DrawPicture(p, Pic::Info);
        break;
    case Pic::Settings:
    case Pic::Customize: {
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(QColor(170, 170, 180));
        // The teeth are eight upright squares of 2.6 units, centred every 45 degrees on a circle
        // of radius 5.5. The disc of radius 5 drawn next hides their inner parts, which leaves the
        // toothed rim. The squares do not overlap, so the path's default fill rule leaves no
        // holes.
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            gear.addRect(QRectF(8 + 5.5 * std::cos(a) - 1.3, 8 + 5.5 * std::sin(a) - 1.3, 2.6, 2.6));
        }
        p.drawPath(gear);
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        p.setBrush(Qt::NoBrush);
        // Settings and Customize share the gear; the blue stroke across its lower right is the
        // only difference.
        if (pic == Pic::Customize) {
            p.setPen(Pen(kBlue, 2.0));
            p.drawLine(QPointF(10, 14), QPointF(15, 9));
        }
        break;
    }
    case Pic::Pens:
        for (int i = 0; i < 3; ++i) {
            // The widths grow from 0.6 to 1.7 and 2.8, for the lines at y = 3, 8 and 13.
            p.setPen(Pen(kInk, 0.6 + i * 1.1));
            p.drawLine(QPointF(2, 3 + i * 5), QPointF(14, 3 + i * 5));
        }
        break;
    case Pic::Reset:
        // Draws the complete gear, then adds the red arrow over it. The inner call gets Settings,
        // so the blue stroke of Customize does not appear.
        DrawPicture(p, Pic::Settings);
        Arrow(p, QPointF(14, 14), QPointF(10, 14), kRed);
        break;
    case Pic::Drawing2D:
        Sheet(p, QRectF(2, 2, 12, 12));
        p.setPen(Pen(kInk, 0.9));
        p.drawLine(QPointF(4, 11), QPointF(12, 11));
        p.drawLine(QPointF(4, 11), QPointF(4, 5));
        p.drawArc(QRectF(4, 5, 8, 8), 0, 90 * 16);
        break;
    case Pic::Bar:
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(QColor(225, 225, 230));
        p.drawRect(QRectF(1.5, 5, 13, 6));
        p.setBrush(Qt::NoBrush);
        // Three blocks of 3 units at x = 3, 7 and 11, the last ending half a unit before the bar's
        // right side.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(3 + i * 4, 6.5, 3, 3), kBlue);
        break;
    case Pic::Exit:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kWood);
        p.drawRect(QRectF(2, 1.5, 7, 13));
        p.setBrush(Qt::NoBrush);
        Arrow(p, QPointF(7, 8), QPointF(15, 8), kRed);
        break;
    case Pic::Quantity:
        Sheet(p, QRectF(2, 1.5, 12, 13));
        p.setPen(Pen(kInk, 0.8));
        // Four table rows 2.6 units apart, from y = 4.5 to 12.3; the vertical line below splits
        // them into two columns.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(4, 4.5 + i * 2.6), QPointF(12, 4.5 + i * 2.6));
        p.drawLine(QPointF(9, 3), QPointF(9, 13));
        break;
    case Pic::Limits: {
        QPen dash(kRed, 1.1);
        dash.setDashPattern({3, 1.5});
        p.setPen(dash);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Pen(kInk, 1.0));
        p.drawLine(QPointF(4, 11), QPointF(11, 5));
        break;
    }
    case Pic::Convert:
        p.setPen(Pen(kInk, 1.2));
        p.drawLine(QPointF(1, 4), QPointF(7, 4));
        Arrow(p, QPointF(4, 6), QPointF(8, 10), kBlue);
        WallBand(p, QPointF(9, 13), QPointF(15, 13));
        break;
    case Pic::Units:
        p.setPen(Pen(kInk, 1.0));
        p.setBrush(kYellow);
        p.drawRect(QRectF(1, 5, 14, 6));
        p.setBrush(Qt::NoBrush);
        // Six ruler marks 2.2 units apart, from x = 2.5 to 13.5. Even ones reach down to 8.5 and
        // odd ones only to 7, so long and short marks alternate.
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(2.5 + i * 2.2, 5), QPointF(2.5 + i * 2.2, i % 2 ? 7 : 8.5));
        break;
    case Pic::Direction:
        p.setPen(Pen(kInk, 0.9));
        p.setBrush(kConcrete);
        p.drawRect(QRectF(1.5, 9, 13, 4));
        p.setBrush(Qt::NoBrush);
        Arrow(p, QPointF(2, 5), QPointF(14, 5), kRed);
        break;
    }
}

// The small marks in the lower right corner that tell a family's commands apart.
void DrawMarks(QPainter& p, unsigned marks)
{
    // The marks are painted in the order of these tests, so a later one covers an earlier one.
    // Gear, Plus, Minus, Reference and File share the lower right, Corner and Closed the upper
    // left; joining two from the same group makes them overlap. Each mark that strokes lines sets
    // its own pen, because the base picture may have left none.
    if (marks & Gear) {
        p.setPen(Pen(kInk, 0.7));
        p.setBrush(QColor(150, 150, 160));
        QPainterPath gear;
        // Built like the large gear, with six teeth every 60 degrees around (12, 12). The
        // outermost tooth reaches 12 + 3.2 + 0.8 = 16, exactly the canvas border, so a larger gear
        // would be cut off.
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            gear.addRect(QRectF(12 + 3.2 * std::cos(a) - 0.8, 12 + 3.2 * std::sin(a) - 0.8, 1.6, 1.6));
        }
        p.drawPath(gear);
        p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 1.0, 1.0);
        p.setBrush(Qt::NoBrush);
    }
    if (marks & Plus) {
        p.setPen(Pen(kGreen, 1.8));
        p.drawLine(QPointF(12.5, 10), QPointF(12.5, 15));
        p.drawLine(QPointF(10, 12.5), QPointF(15, 12.5));
    }
    // For Gear | Minus the red bar at y = 14 is laid across the lower part of the gear.
    if (marks & Minus) {
        p.setPen(Pen(kRed, 1.8));
        p.drawLine(QPointF(10, 14), QPointF(15, 14));
    }
    if (marks & Corner)
        p.fillRect(QRectF(0, 0, 4, 4), kRed);
    if (marks & Edge)
        p.fillRect(QRectF(0, 6, 3, 4), kRed);
    // A cross around (8, 8) with arms of 3 units, painted over the middle of the base picture.
    if (marks & Centre) {
        p.setPen(Pen(kRed, 1.0));
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
    }
    // Three is tested first, so it decides when both bits are set. The dots start at x = 0.5, 3.1
    // and 5.7, and the third ends at 7.7, just short of the gear, which begins at 8. This lets
    // dots and gear appear together.
    const int dots = (marks & Three) ? 3 : (marks & Two) ? 2 : 0;
    for (int i = 0; i < dots; ++i)
        p.fillRect(QRectF(0.5 + i * 2.6, 13.5, 2, 2), kBlue);
    // The ring is hollow only because the brush is clear at this point; a picture or mark that
    // left a fill set would turn it into a solid disc.
    if (marks & Closed) {
        p.setPen(Pen(kBlue, 1.0));
        p.drawEllipse(QPointF(3, 3), 2.2, 2.2);
    }
    if (marks & Reference) {
        p.setPen(Pen(kGreen.darker(120), 1.0));
        p.drawLine(QPointF(11, 15), QPointF(15, 11));
        p.drawLine(QPointF(13, 15), QPointF(15, 13));
    }
    if (marks & File) {
        p.setPen(Pen(kInk, 0.7));
        // The opaque fill hides what lies beneath the small sheet, including marks drawn earlier
        // in the same corner.
        p.setBrush(kPaper);
        p.drawRect(QRectF(10.5, 9.5, 5, 6));
        p.setBrush(Qt::NoBrush);
    }
}

// Paints one entry into a new square pixmap of the given size in pixels. QPixmap needs a running
// QGuiApplication, so icons cannot be made before the application object exists.
QPixmap Render(const PICTURE& picture, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content; filling it makes the area around the shapes see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Maps the 16 unit canvas to the pixmap: the factor is 1 for 16 pixels and 2 for 32. Dividing
    // by 16.0 keeps fractions, so a size of 24 would give 1.5 and not 1.
    p.scale(size / 16.0, size / 16.0);
    // The base picture must come first, as its filled areas would otherwise cover the marks.
    DrawPicture(p, picture.pic);
    DrawMarks(p, picture.marks);
    return pixmap;
}

} // namespace

// Looks up the command and draws its icon afresh on each call; nothing is cached here. An id that
// is not in the table gives a null icon, which callers can test with isNull().
QIcon DrawCommandPictogram(unsigned command)
{
    auto it = Pictures().find(command);
    if (it == Pictures().end())
        return QIcon();
    QIcon icon;
    // Both sizes are drawn from the shapes instead of stretching one image, so lines stay sharp,
    // and QIcon picks the pixmap that suits the requested size.
    icon.addPixmap(Render(it->second, 16));
    icon.addPixmap(Render(it->second, 32));
    return icon;
}

// Fills in pictures for commands that have none. A negative result from CommandImage counts as
// having no image, and other commands are passed over, so images that should take precedence have
// to be mapped before this call.
void LoadCommandPictograms()
{
    // Visits the ids in ascending order, as the map sorts them. Images are not shared between
    // commands: 13530 and 13620 both use Door with Reference, yet each gets an icon of its own if
    // it has none.
    for (const auto& [command, picture] : Pictures())
        if (CommandImage(command) < 0)
            MapCommandImage(command, AddToolbarImage(DrawCommandPictogram(command)));
}
