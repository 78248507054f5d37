/*
 * Holds, saves, draws and edits loads that carry a dead value G and a live value Q, at one point
 * or along a line. Values enter through the binary constructor or through ReadKeywords, and Write
 * puts them out in either form, so a new field has to be added to all three and to Clone. The load
 * type decides the vertex count, the unit, the symbol and which pair of values in the settings
 * record applies. LoadDefaults and StoreDefaults carry values between a load and that record,
 * which EditLoadObject borrows as the dialog's working copy.
 */
#include "structure/Load.h"

#include "drafting/PrimitiveObjects.h"
#include "model/SettingsFields.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/TextItem.h"
#include "model/ZelFile.h"
#include "structure/VertexGrips.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <utility>

namespace {

// Set during static initialisation, so both readers are known without an explicit call. The second
// registration is made only if the first returns true.
const bool registered = RegisterObjectClass({OBJ_LOAD, "CLoad", &CLoad::ReadFromFile}) &&
                        RegisterGpdCreator("LOAD", &CLoad::CreateFromGpd);

LoadSettingsDialog g_dialog = nullptr;

constexpr int32_t kSolid = 0;

// The vertex count a load of the type needs; 0 for a type no load has.
int VerticesOfType(int32_t type)
{
    // Callers must test for 0 separately, because any vertex count would pass a plain "count >=
    // 0".
    return type == CLoad::TYPE_POINT ? 1 : type == CLoad::TYPE_LINE ? 2 : 0;
}

std::string ValueText(const char* prefix, double value, const char* unit)
{
    char number[64];
    // "%f" gives six decimals, so 2.5 is first "2.500000" and is then trimmed. A number too long
    // for the buffer is cut at 63 characters.
    std::snprintf(number, sizeof number, "%f", value);
    std::string text = number;
    TrimNumberText(text);
    return std::string(prefix) + text + " " + unit;
}

} // namespace

CLoad::CLoad(CDrawWnd* window, int32_t loadType) : CDrawObject(window, 1), m_loadType(loadType)
{
    (void)registered;
    SetType(OBJ_LOAD);
    m_excludedMode = 0;
    m_drawPriority = 2;
    if (loadType == TYPE_LINE)
        AddVertices(1);
    // Needs m_loadType, which picks the G and Q pair. Inside a constructor the call reaches
    // CLoad's own version, even for a derived class.
    LoadDefaults();
}

CLoad::CLoad(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    SetType(OBJ_LOAD);
    if (!ReadBase(file))
        return;
    // Order and widths must match the binary half of Write: the type, G, Q, then a single byte.
    file.ReadInt(m_loadType);
    file.ReadDouble(m_g);
    file.ReadDouble(m_q);
    file.ReadByte(m_disp);
    // After a failed read the type may be meaningless, so the vertex check is skipped and the
    // error already set stands.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // The drawing reads one vertex of a point load and two of a line load.
    const int needed = VerticesOfType(m_loadType);
    if (needed == 0 || GetVertexCount() < needed)
        file.SetDamaged();
}

std::unique_ptr<CDrawObject> CLoad::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                 int32_t /*typeCode*/)
{
    return ReadObjectRecord<CLoad>(file, window);
}

CDrawObject* CLoad::CreateFromGpd(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    // Starts as a line load, but ReadKeywords replaces the type, G, Q and the switch, so the
    // defaults loaded for these do not survive.
    auto load = std::make_unique<CLoad>(window, TYPE_LINE);
    if (!load->ReadKeywords(file)) {
        // An impossible load damages the file rather than vanishing from it unseen.
        file.MarkDamaged();
        return nullptr;
    }
    CLoad* result = load.get();
    // The object list takes ownership here. The raw pointer was taken beforehand because load is
    // empty after release.
    window->GetObjects().Add(load.release());
    return result;
}

bool CLoad::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    // Clears the type given by the constructor, so that a block without "LOADTYPE" is read as a
    // point load and not as a line load.
    m_loadType = 0;
    file.GetInt("LOADTYPE", m_loadType);
    file.GetDouble("LOADG", m_g, 0.0);
    file.GetDouble("LOADQ", m_q, 0.0);
    m_disp = file.GetBool("DISP");
    const int needed = VerticesOfType(m_loadType);
    return needed > 0 && GetVertexCount() >= needed;
}

// Either target may be null; each one given is written independently of the other.
void CLoad::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteInt(m_loadType);
        file->WriteDouble(m_g);
        file->WriteDouble(m_q);
        file->WriteByte(m_disp);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteInt("LOADTYPE", m_loadType);
        text->WriteDouble("LOADG", m_g);
        text->WriteDouble("LOADQ", m_q);
        text->WriteBool("DISP", m_disp);
        text->EndObjectBlock(*this);
    }
}

std::unique_ptr<CDrawObject> CLoad::Clone() const
{
    // The constructor fills the copy from the settings record, so G, Q and the switch must be
    // assigned afterwards or the copy would carry the defaults.
    auto copy = std::make_unique<CLoad>(m_window, m_loadType);
    CopyBaseTo(*copy);
    copy->m_drawPriority = m_drawPriority;
    copy->m_g = m_g;
    copy->m_q = m_q;
    copy->m_disp = m_disp;
    return copy;
}

// Point and line loads have separate G and Q in the record but share the colour and the switch.
// With any other type G and Q stay unchanged.
void CLoad::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(LOAD_DEFAULTS);
    m_colour = r.GetInt(LoadField::Colour);
    if (m_loadType == TYPE_POINT) {
        m_g = r.GetDouble(LoadField::PointG);
        m_q = r.GetDouble(LoadField::PointQ);
    } else if (m_loadType == TYPE_LINE) {
        m_g = r.GetDouble(LoadField::LineG);
        m_q = r.GetDouble(LoadField::LineQ);
    }
    m_disp = r.GetByte(LoadField::Disp);
}

void CLoad::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(LOAD_DEFAULTS);
    r.SetInt(LoadField::Colour, m_colour);
    if (m_loadType == TYPE_POINT) {
        r.SetDouble(LoadField::PointG, m_g);
        r.SetDouble(LoadField::PointQ, m_q);
    } else if (m_loadType == TYPE_LINE) {
        r.SetDouble(LoadField::LineG, m_g);
        r.SetDouble(LoadField::LineQ, m_q);
    }
    r.SetByte(LoadField::Disp, m_disp);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several loads.
const bool loadFieldsRegistered = RegisterSettingsFields(
    LOAD_DEFAULTS, {{LoadField::PointG, 8}, {LoadField::PointQ, 8}, {LoadField::LineG, 8},
                    {LoadField::LineQ, 8}, {LoadField::Colour, 4}, {LoadField::Disp, 1}});

}  // namespace

std::string CLoad::GetGText() const
{
    return ValueText("G=", m_g, m_loadType == TYPE_LINE ? "kg/m" : "kg");
}

std::string CLoad::GetQText() const
{
    return ValueText("Q=", m_q, m_loadType == TYPE_LINE ? "kg/m" : "kg");
}

// A line load from (0, 0) to (4, 2) gives (2, 1). With too few vertices it falls back to vertex 0,
// then to the origin.
POINT2D CLoad::GetTextAnchor() const
{
    if (m_loadType == TYPE_LINE && GetVertexCount() >= 2)
        return {(X(0) + X(1)) / 2.0, (Y(0) + Y(1)) / 2.0};
    return GetVertexCount() > 0 ? POINT2D{X(0), Y(0)} : POINT2D{0.0, 0.0};
}

// Sets no pen or raster mode, so the same strokes serve both the normal drawing and the rubber
// band.
void CLoad::DrawSymbol()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 1)
        return;
    const double x = X(0);
    const double y = Y(0);
    if (m_loadType != TYPE_LINE || GetVertexCount() < 2) {
        device->DrawSolidLine(x, y, x, y + 0.3);
        device->DrawSolidLine(x, y, x + 0.1, y + 0.1);
        device->DrawSolidLine(x, y, x - 0.1, y + 0.1);
        return;
    }
    const double x1 = X(1);
    const double y1 = Y(1);
    device->DrawSolidLine(x, y, x1, y1);
    // Arrows hang at both ends and the middle: for a line from x = 0 to x = 4 they stand at 0, 4
    // and 2, with their tips 0.2 below the line.
    for (const POINT2D& p : {POINT2D{x, y}, POINT2D{x1, y1}, POINT2D{(x + x1) / 2, (y + y1) / 2}}) {
        device->DrawSolidLine(p.x, p.y, p.x, p.y - 0.2);
        device->DrawSolidLine(p.x, p.y - 0.2, p.x - 0.1, p.y - 0.1);
        device->DrawSolidLine(p.x, p.y - 0.2, p.x + 0.1, p.y - 0.1);
    }
}

void CLoad::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 1)
        return;
    device->SetPen(m_colour, kSolid, 1);
    DrawSymbol();
    const POINT2D anchor = GetTextAnchor();
    const std::string q = GetQText();
    const std::string g = GetGText();
    // Q stands at 0.3 and G at 0.525 above the anchor, which leaves 0.075 between texts 0.15 high.
    // The pairs hold pointers, so q and g must be locals that outlive the loop.
    for (const auto& [text, dy] : {std::pair{&q, 0.3}, std::pair{&g, 0.525}}) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.x = anchor.x + 0.05;
        item.y = anchor.y + dy;
        item.colour = m_colour;
        item.height = kTextHeight;
        item.text = text->c_str();
        device->DrawText(&item);
    }
}

void CLoad::DrawRubberBand()
{
    DrawSymbol();
}

void CLoad::DrawGrips()
{
    DrawVertexPolygonGrips(*this);
}

LoadSettingsDialog SetLoadSettingsDialog(LoadSettingsDialog dialog)
{
    // Returns the dialog installed before, so a caller can put it back later.
    return std::exchange(g_dialog, dialog);
}

bool RunLoadSettingsDialog(CDrawWnd* window)
{
    return g_dialog && g_dialog(window);
}

bool EditLoadObject(CLoad& load)
{
    CRawRecord record = TheSettings().Record(LOAD_DEFAULTS);
    // A byte copy of the whole record, taken before StoreDefaults overwrites part of it.
    std::vector<uint8_t> saved(record.Data(), record.Data() + record.Size());
    load.StoreDefaults();
    const bool ok = RunLoadSettingsDialog(load.GetWindow());
    // Must run before the record is restored, or the load would receive the old defaults. With a
    // default G of 200 and a load of 500 changed to 600 in the dialog, the load ends with 600 and
    // the record with 200.
    if (ok)
        load.LoadDefaults();
    std::copy(saved.begin(), saved.end(), record.Data());
    return ok;
}
