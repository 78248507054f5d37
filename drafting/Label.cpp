/*
 * A text label with a two-part leader: vertex 0 carries the end mark, vertex 1 is the bend and the
 * text sits beside vertex 2. New labels take their look from the label record of the settings,
 * loaded ones from the file, and StoreDefaults writes a label's look back to the settings. Drawing
 * relies on two derived values, the text width and the angle of the first leader part. Rejoin
 * renews both, while FollowNodes renews the angle alone. Erasing is a second drawing in the
 * background colour.
 */
#include "drafting/Label.h"

#include "drafting/BoxGrips.h"

#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs during static initialisation, so that the type code leads to ReadFromFile.
const bool registered = RegisterObjectClass({OBJ_LABEL, "CLabel", &CLabel::ReadFromFile});

constexpr int kVertices = 3;
constexpr double kDegToRad = 0.01745329252;

// Offsets of the fields inside the label record of the settings.
namespace LabelField {
// The offsets are the layout of the stored record: the font takes 60 bytes from 4 and ends where
// the letter height starts, at 64. Moving one would misread existing settings, and the field list
// registered further down has to agree in sizes.
constexpr size_t Font = 4;              // LOGFONT
constexpr size_t LetterHeight = 64;     // double
constexpr size_t TextColour = 76;       // int32
constexpr size_t LineColour = 84;       // int32
constexpr size_t EndMark = 92;          // int32
constexpr size_t MarkLength = 96;       // double
constexpr size_t MarkHalfWidth = 104;   // double
} // namespace LabelField

}  // namespace

LABEL_DEFAULTS_RECORD GetLabelDefaults()
{
    const CRawRecord record = TheSettings().Record(LABEL_DEFAULTS);
    LABEL_DEFAULTS_RECORD defaults;
    defaults.font = record.GetLogFont(LabelField::Font);
    defaults.letterHeight = record.GetDouble(LabelField::LetterHeight);
    defaults.textColour = record.GetInt(LabelField::TextColour);
    defaults.lineColour = record.GetInt(LabelField::LineColour);
    defaults.endMark = record.GetInt(LabelField::EndMark);
    defaults.markLength = record.GetDouble(LabelField::MarkLength);
    defaults.markHalfWidth = record.GetDouble(LabelField::MarkHalfWidth);
    return defaults;
}

void SetLabelDefaults(const LABEL_DEFAULTS_RECORD& defaults)
{
    CRawRecord record = TheSettings().Record(LABEL_DEFAULTS);
    record.SetLogFont(LabelField::Font, defaults.font);
    record.SetDouble(LabelField::LetterHeight, defaults.letterHeight);
    record.SetInt(LabelField::TextColour, defaults.textColour);
    record.SetInt(LabelField::LineColour, defaults.lineColour);
    record.SetInt(LabelField::EndMark, defaults.endMark);
    record.SetDouble(LabelField::MarkLength, defaults.markLength);
    record.SetDouble(LabelField::MarkHalfWidth, defaults.markHalfWidth);
}

CLabel::CLabel(CDrawWnd* window) : CDrawObject(window, kVertices)
{
    (void)registered;
    SetType(OBJ_LABEL);
    // LoadDefaults replaces this font with the one from the settings.
    InitDefaultLogFont(m_font);
    LoadDefaults();
}

CLabel::CLabel(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, kVertices)
{
    SetType(OBJ_LABEL);
    InitDefaultLogFont(m_font);
    if (!ReadBase(file))
        return;
    // The reads mirror the order in Write; a field added or moved in one has to change in the
    // other as well.
    file.ReadInt(m_textColour);
    file.ReadInt(m_lineColour);
    file.ReadCoordinate(m_letterHeight);
    file.ReadInt(m_endMark);
    file.ReadCoordinate(m_markLength);
    file.ReadCoordinate(m_markHalfWidth);
    file.ReadLogFont(m_font);
    m_text = file.ReadStringAlloc();
    // Every operation of a label reads three vertices; any other count is not a label record.
    if (GetVertexCount() != kVertices)
        file.SetDamaged();
    // Measured only after a clean read, when font, letter height and text are all known.
    if (file.GetError() == ZEL_FILE::ERR_NONE)
        MeasureText();
}

CLabel::~CLabel() = default;

std::unique_ptr<CDrawObject> CLabel::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                  int32_t /*typeCode*/)
{
    auto label = std::make_unique<CLabel>(file, window);
    // A constructor cannot return a failure, so the file's error state decides whether the
    // half-read label is thrown away.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return label;
}

void CLabel::MeasureText()
{
    // The width depends on text, font and letter height; after a change to any of them it is stale
    // until this runs again. A missing or empty text has width 0.
    m_textWidth = m_text && !m_text->empty()
                      ? MeasureTextWidth(m_text->c_str(), -1, m_font, m_letterHeight, 0.0)
                      : 0.0;
}

POINT2D CLabel::TextStart() const
{
    // Lowers the start by half a letter height, which centres the letters on the end of the
    // leader.
    const double y = Y(2) - m_letterHeight / 2;
    // The text continues the way the last leader part runs. Running right, or straight up or down,
    // it starts one gap after vertex 2; running left, it starts a gap plus its own width before
    // it, so that it ends next to the leader.
    if (X(2) >= X(1))
        return {X(2) + kTextGap, y};
    return {X(2) - kTextGap - m_textWidth, y};
}

void CLabel::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // Set before the leader is drawn, because DrawRubberBand uses whatever pen is current.
    device->SetPen(m_lineColour, 0, 1);
    device->SetFillColour(m_lineColour);
    DrawRubberBand();

    const double x0 = X(0);
    const double y0 = Y(0);
    const double a = m_planAngle;
    const double L = m_markLength;
    const double W = m_markHalfWidth;
    const POINT2D tip{0.0, 0.0};
    // The arrow is laid out with its tip at the origin and its opening along +x, then turned by
    // the angle from vertex 0 to vertex 1, so it opens towards the bend.
    const POINT2D upper{L, W};
    const POINT2D lower{L, -W};
    switch (m_endMark) {
    case LABEL_MARK_PLUS:
        // Upright whatever the leader's direction.
        device->DrawSolidLine(x0 - L, y0, x0 + L, y0);
        device->DrawSolidLine(x0, y0 - L, x0, y0 + L);
        break;
    case LABEL_MARK_OPEN_ARROW:
        m_window->DrawLocalLine(x0, y0, a, tip, upper);
        m_window->DrawLocalLine(x0, y0, a, tip, lower);
        break;
    case LABEL_MARK_FILLED_ARROW:
    case LABEL_MARK_CLOSED_ARROW: {
        if (m_endMark == LABEL_MARK_FILLED_ARROW) {
            const double c = std::cos(a * kDegToRad);
            const double s = std::sin(a * kDegToRad);
            // The same two corners turned by hand, since FillPolygon gets plan coordinates. With L
            // = 2, W = 1 and an angle of 90 they are (x0 - 1, y0 + 2) and (x0 + 1, y0 + 2).
            const POINT2D triangle[3] = {{x0, y0},
                                         {x0 + L * c - W * s, y0 + L * s + W * c},
                                         {x0 + L * c + W * s, y0 + L * s - W * c}};
            device->FillPolygon(triangle, 3);
        }
        // The filled arrow gets the outline of the closed one on top of its fill.
        m_window->DrawLocalLine(x0, y0, a, tip, upper);
        m_window->DrawLocalLine(x0, y0, a, tip, lower);
        m_window->DrawLocalLine(x0, y0, a, upper, lower);
        break;
    }
    default:
        break;
    }

    // A label without text writes nothing.
    if (!m_text || m_text->empty())
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    const POINT2D start = TextStart();
    item.x = start.x;
    item.y = start.y;
    item.font = m_font;
    item.height = m_letterHeight;
    item.angle = 0.0;
    item.colour = m_textColour;
    // Points into the label's own string, which has to stay unchanged while the item is in use.
    item.text = m_text->c_str();
    device->DrawText(&item);
}

void CLabel::DrawRubberBand()
{
    // With the flag set, the leader is left out here, and so also from Draw and Erase, which come
    // through this method.
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    if (COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr) {
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
        device->DrawSolidLine(X(1), Y(1), X(2), Y(2));
    }
}

void CLabel::DrawGrips()
{
    DrawBoxCornerGrips(*this, m_window);
}

std::unique_ptr<CDrawObject> CLabel::Clone() const
{
    // The constructor fills the copy from the settings, so each field of the label has to be
    // copied over it; one left out would silently take the current default.
    auto copy = std::make_unique<CLabel>(m_window);
    CopyBaseTo(*copy);
    copy->m_font = m_font;
    copy->m_letterHeight = m_letterHeight;
    copy->m_text = m_text;
    copy->m_textColour = m_textColour;
    copy->m_lineColour = m_lineColour;
    copy->m_textWidth = m_textWidth;
    copy->m_endMark = m_endMark;
    copy->m_markLength = m_markLength;
    copy->m_markHalfWidth = m_markHalfWidth;
    return copy;
}

void CLabel::FollowNodes()
{
    // Moving vertices does not change the text, so the width is not measured again.
    m_planAngle = LineAngle(X(0), Y(0), X(1), Y(1));
}

void CLabel::Erase()
{
    if (!m_window)
        return;
    const int32_t textColour = m_textColour;
    const int32_t lineColour = m_lineColour;
    // Draw reads its colours from the members, so they are swapped for the call and put back
    // afterwards; an early exit in between would leave the label in the background colour.
    m_textColour = m_lineColour = m_window->GetBackgroundColour();
    Draw();
    m_textColour = textColour;
    m_lineColour = lineColour;
}

void CLabel::ConnectRestored()
{
    Rejoin();
}

void CLabel::ConnectToNodes()
{
    Rejoin();
}

void CLabel::ConnectNew()
{
    Rejoin();
}

void CLabel::StoreDefaults()
{
    LABEL_DEFAULTS_RECORD defaults;
    defaults.font = m_font;
    defaults.letterHeight = m_letterHeight;
    defaults.textColour = m_textColour;
    defaults.lineColour = m_lineColour;
    defaults.endMark = m_endMark;
    defaults.markLength = m_markLength;
    defaults.markHalfWidth = m_markHalfWidth;
    SetLabelDefaults(defaults);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several labels.
const bool labelFieldsRegistered = [] {
    namespace F = LabelField;
    // Offset and size in bytes of each field; the gaps between them, such as bytes 72 to 75, are
    // not listed.
    return RegisterSettingsFields(
        LABEL_DEFAULTS, {{F::Font, 60}, {F::LetterHeight, 8}, {F::TextColour, 4}, {F::LineColour, 4},
                         {F::EndMark, 4}, {F::MarkLength, 8}, {F::MarkHalfWidth, 8}});
}();

}  // namespace

void CLabel::LoadDefaults()
{
    // Changes font and letter height without measuring; the text width fits again after Rejoin.
    const LABEL_DEFAULTS_RECORD defaults = GetLabelDefaults();
    m_font = defaults.font;
    m_letterHeight = defaults.letterHeight;
    m_textColour = defaults.textColour;
    m_lineColour = defaults.lineColour;
    m_endMark = defaults.endMark;
    m_markLength = defaults.markLength;
    m_markHalfWidth = defaults.markHalfWidth;
}

void CLabel::Rejoin()
{
    MeasureText();
    m_planAngle = LineAngle(X(0), Y(0), X(1), Y(1));
}

void CLabel::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Labels have no block in the model file.
    if (!file)
        return;
    WriteBase(*file);
    file->WriteInt(m_textColour);
    file->WriteInt(m_lineColour);
    file->WriteDouble(m_letterHeight);
    file->WriteInt(m_endMark);
    file->WriteDouble(m_markLength);
    file->WriteDouble(m_markHalfWidth);
    file->WriteLogFont(m_font);
    // A label without text passes null here instead of skipping the string, which keeps the
    // sequence the constructor reads.
    file->WriteString(m_text ? m_text->c_str() : nullptr);
}
