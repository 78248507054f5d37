/*
 * Keeps a picture placed in the plan: it reads and writes the binary record, finds the picture on
 * disk and draws, erases or measures its rectangle. The name and size come from the settings or
 * from a record, and LoadPicture turns the name into pixels through one cache shared by the
 * objects here. Setting a name or loading the defaults leaves the old picture in place, so
 * LoadPicture or Rejoin has to follow. Measuring needs only the rectangle, so an object without a
 * picture can still be found.
 */
#include "drafting/BitmapObject.h"

#include "drafting/BoxGrips.h"

#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/RawBlock.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/Dib.h"
#include "platform/Cp1254.h"
#include "view/WindowDevice.h"

#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

// Runs during static initialisation and ties the type code to ReadFromFile, so that bitmap records
// can be built from a file by their code.
const bool registered =
    RegisterObjectClass({OBJ_BITMAP, "CBitmapObject", &CBitmapObject::ReadFromFile});

namespace BitmapField {
constexpr size_t Width = 0;          // double
constexpr size_t Height = 8;         // double
constexpr size_t FileName = 16;      // char[1024]
constexpr size_t Proportional = 1047;   // byte
} // namespace BitmapField

// A loaded file as it was when it was read: a changed file is read again.
struct PICTURE_ENTRY {
    // Weak, so the cache does not keep a picture in memory; it goes when the last object holding
    // it lets go.
    std::weak_ptr<const CDib> picture;
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
};

// The map is built on first use, so it does not depend on the order in which static objects are
// initialised.
std::map<std::string, PICTURE_ENTRY>& PictureCache()
{
    static std::map<std::string, PICTURE_ENTRY> cache;
    return cache;
}

uint64_t g_fileReads = 0;

bool IsRegularFile(const std::string& path)
{
    // The error_code overload reports a failed query as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

BITMAP_DEFAULTS_RECORD GetBitmapDefaults()
{
    const CRawRecord record = TheSettings().Record(BITMAP_DEFAULTS);
    BITMAP_DEFAULTS_RECORD defaults;
    defaults.width = record.GetDouble(BitmapField::Width);
    defaults.height = record.GetDouble(BitmapField::Height);
    defaults.fileName = record.GetText(BitmapField::FileName, CBitmapObject::kFileNameField);
    defaults.proportional = record.GetByte(BitmapField::Proportional) != 0;
    return defaults;
}

void SetBitmapDefaults(const BITMAP_DEFAULTS_RECORD& defaults)
{
    // Starts from the stored record, so bytes outside these four fields keep their values.
    CRawRecord record = TheSettings().Record(BITMAP_DEFAULTS);
    record.SetDouble(BitmapField::Width, defaults.width);
    record.SetDouble(BitmapField::Height, defaults.height);
    record.SetText(BitmapField::FileName, CBitmapObject::kFileNameField, defaults.fileName);
    record.SetByte(BitmapField::Proportional, defaults.proportional ? 1 : 0);
}

std::string ResolveBitmapPath(const std::string& name)
{
    // The name as it stands comes first, because a backslash can be a legal character of a file
    // name on some systems. Otherwise "plans\a.bmp" is tried as "plans/a.bmp".
    if (IsRegularFile(name))
        return name;
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed != name && IsRegularFile(slashed))
        return slashed;
    return {};
}

// The key is the resolved path as spelled, so two spellings of one file are read and held
// separately. Objects that already hold a picture keep it when the file changes; only the next
// load sees the new one.
std::shared_ptr<const CDib> LoadSharedPicture(const std::string& name)
{
    const std::string path = ResolveBitmapPath(name);
    if (path.empty())
        return nullptr;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    const uintmax_t size = std::filesystem::file_size(path, error);
    PICTURE_ENTRY& entry = PictureCache()[path];
    // The cached picture serves only while somebody still holds it and both time and size match. A
    // file rewritten from 5,000 to 6,000 bytes is read again even if its time is the same.
    if (auto picture = entry.picture.lock(); picture && entry.time == time && entry.size == size)
        return picture;
    ++g_fileReads;
    auto picture = std::make_shared<const CDib>(path);
    entry.picture = picture;
    entry.time = time;
    entry.size = size;
    return picture;
}

uint64_t BitmapFileReads()
{
    return g_fileReads;
}

CBitmapObject::CBitmapObject(CDrawWnd* window) : CDrawObject(window, 1)
{
    (void)registered;
    SetType(OBJ_BITMAP);
    LoadDefaults();
}

CBitmapObject::CBitmapObject(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 1)
{
    // The defaults are not loaded here; width, height and name come from the record, in the order
    // in which Write puts them.
    SetType(OBJ_BITMAP);
    if (!ReadBase(file))
        return;
    file.ReadCoordinate(m_width);
    file.ReadCoordinate(m_height);
    // A longer name than the field holds damages the stream.
    file.ReadString(m_fileName, kFileNameField);
    // The vertex is the only anchor of the rectangle, so a record with any other number of
    // vertices is refused.
    if (GetVertexCount() != 1)
        file.SetDamaged();
    if (file.GetError() == ZEL_FILE::ERR_NONE)
        LoadPicture();
}

CBitmapObject::~CBitmapObject() = default;

std::unique_ptr<CDrawObject> CBitmapObject::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                         int32_t /*typeCode*/)
{
    auto object = std::make_unique<CBitmapObject>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return object;
}

// The limit leaves one byte of the field for the closing NUL. The picture is not reloaded here.
void CBitmapObject::SetFileName(const std::string& name)
{
    m_fileName = Utf8Truncate(name, kFileNameField - 1);
}

void CBitmapObject::LoadPicture()
{
    m_picture = LoadSharedPicture(m_fileName);
}

bool CBitmapObject::PixelRect(int32_t& left, int32_t& top, int32_t& width,
                              int32_t& height) const
{
    if (!m_window)
        return false;
    double px = 0.0, py = 0.0;
    // World y grows upwards and window y downwards, so the window's top left corner is the world's
    // upper left. With vertex (2, 3) and height 4 that is (2, 7).
    m_window->WorldToClient(X(0), Y(0) + m_height, &px, &py);
    left = int32_t(px);
    top = int32_t(py);
    width = m_window->WorldLengthToPixels(m_width);
    height = m_window->WorldLengthToPixels(m_height);
    return true;
}

void CBitmapObject::FillArea(COutputDevice& device) const
{
    const double x = X(0);
    const double y = Y(0);
    const POINT2D corners[4] = {
        {x, y}, {x + m_width, y}, {x + m_width, y + m_height}, {x, y + m_height}};
    device.FillPolygon(corners, 4);
}

void CBitmapObject::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // This comes before the picture is checked, so picking and extents work without a loaded file.
    if (device->IsMeasuring()) {
        // Found anywhere inside its rectangle, which is also its box.
        FillArea(*device);
        return;
    }
    CDeviceContext* context = device->GetDC();
    if (!context || !context->painter || !m_picture || m_picture->IsEmpty())
        return;
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!PixelRect(left, top, width, height))
        return;
    QPainter& painter = *context->painter;
    // The saved state is restored below, so the composition mode set here does not reach what is
    // drawn next.
    painter.save();
    // Pixels as they are, whatever raster mode a rubber band left behind.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_picture->DrawStretch(painter, left, top, width, height);
    painter.restore();
}

void CBitmapObject::DrawRubberBand()
{
    // The flag marks a band that is already drawn; the outline is then left alone.
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const double x = X(0);
    const double y = Y(0);
    const double w = m_width;
    const double h = m_height;
    device->DrawSolidLine(x, y, x + w, y);
    device->DrawSolidLine(x + w, y, x + w, y + h);
    device->DrawSolidLine(x + w, y + h, x, y + h);
    device->DrawSolidLine(x, y + h, x, y);
}

void CBitmapObject::DrawGrips()
{
    DrawBoxCornerGrips(*this, m_window);
}

std::unique_ptr<CDrawObject> CBitmapObject::Clone() const
{
    // The constructor fills the copy with the defaults, and the lines below replace them with this
    // object's values.
    auto copy = std::make_unique<CBitmapObject>(m_window);
    CopyBaseTo(*copy);
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_fileName = m_fileName;
    // Loads the picture by name, so the copy shares the loaded one as long as the file is
    // unchanged.
    copy->Rejoin();
    return copy;
}

void CBitmapObject::Erase()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    if (device->IsMeasuring()) {
        FillArea(*device);
        return;
    }
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!PixelRect(left, top, width, height))
        return;
    // The pixel rectangle grows upwards from the lower left corner.
    double px = 0.0, py = 0.0;
    m_window->WorldToClient(X(0), Y(0), &px, &py);
    // The bottom edge is the vertex and the top is counted up from it: a vertex at pixel row 300
    // with a height of 80 clears rows 220 to 300.
    const DEVICE_RECT rect{left, int32_t(py) - height, left + width, int32_t(py)};
    CDeviceBrush brush;
    brush.brush = QBrush(ColorRefToQColor(ChooseDeviceColour(
        m_window->GetBackgroundColour(), false, false, 0, device->GetKind() == DEVICE_PRINTER)));
    device->FillRect(&rect, &brush);
}

void CBitmapObject::StoreDefaults()
{
    // Read first so that the proportional setting, which the object does not hold, survives the
    // write.
    BITMAP_DEFAULTS_RECORD defaults = GetBitmapDefaults();
    defaults.width = m_width;
    defaults.height = m_height;
    defaults.fileName = m_fileName;
    SetBitmapDefaults(defaults);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several pictures.
const bool bitmapFieldsRegistered = RegisterSettingsFields(
    BITMAP_DEFAULTS, {{BitmapField::Width, 8}, {BitmapField::Height, 8},
                      {BitmapField::FileName, CBitmapObject::kFileNameField}});

}  // namespace

void CBitmapObject::LoadDefaults()
{
    const BITMAP_DEFAULTS_RECORD defaults = GetBitmapDefaults();
    m_width = defaults.width;
    m_height = defaults.height;
    m_fileName = defaults.fileName;
}

void CBitmapObject::Rejoin()
{
    // The picture comes from the current name, so this also completes an object whose name or
    // defaults were just set.
    LoadPicture();
    m_planAngle = 0.0;
    UpdateExtents();
}

void CBitmapObject::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Bitmaps have no block in the model file.
    if (!file)
        return;
    // The order must stay that of the reading constructor: base, width, height, name.
    WriteBase(*file);
    file->WriteDouble(m_width);
    file->WriteDouble(m_height);
    file->WriteString(m_fileName);
}
