#include "fuzz/FuzzTargets.h"

#include "app/SettingsFile.h"
#include "architecture/LibraryFile.h"
#include "architecture/LibraryObject.h"
#include "architecture/LibraryPreview.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "editing/QreportCommand.h"
#include "editing/ReportFile.h"
#include "editing/ReportScript.h"
#include "model/CommandFactory.h"
#include "model/BlockFile.h"
#include "model/DrawWnd.h"
#include "model/ObjectClipboard.h"
#include "platform/CacheFolder.h"
#include "platform/Dib.h"
#include "model/PrivateProfileFile.h"
#include "render/CameraFlight.h"
#include "render/CameraPath.h"
#include "render/LightSource.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/TextureDefinitions.h"
#include "model/GpdModelFile.h"
#include "model/LayerTable.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/SettingsRanges.h"
#include "model/Story.h"
#include "model/ZelFile.h"
#include "structure/Column.h"
#include "structure/PolygonSection.h"
#include "utilities/FileRoutines.h"
#include "stair/Stair.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairRailing.h"
#include "stair/UstairFile.h"

#include <QApplication>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr FuzzTarget kTargets[] = {FuzzTarget::Project,       FuzzTarget::Gpd,        FuzzTarget::ObjectList,
                                   FuzzTarget::LayerTable,    FuzzTarget::Library,    FuzzTarget::Section,
                                   FuzzTarget::Settings,      FuzzTarget::StairTemplate, FuzzTarget::StairBinary,
                                   FuzzTarget::ReportScript,  FuzzTarget::BlockFile,  FuzzTarget::TextureBitmap,
                                   FuzzTarget::TextureDefinitions, FuzzTarget::RenderSettings,
                                   FuzzTarget::CameraFlight};

// Object lists and layer tables come inside other files; the harness puts this header in
// front of the bytes so that every input reaches the reader itself.
constexpr const char* kListHeader = "FUZZ LIST\r\n";

// Converts what is drawn to integer pixels as a screen device does: a value the readers let
// through that the transform cannot take shows here (under the undefined-behaviour sanitizer).
class CPixelDevice : public COutputDevice {
public:
    explicit CPixelDevice(CDrawWnd* owner) : COutputDevice(owner, DEVICE_SCREEN) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        Touch(x1, y1);
        Touch(x2, y2);
    }
    void DrawSolidCircle(double cx, double cy, double radius) override
    {
        Touch(cx - radius, cy - radius);
        Touch(cx + radius, cy + radius);
    }
    void DrawSolidArc(double cx, double cy, double radius, double, double) override
    {
        DrawSolidCircle(cx, cy, radius);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override { DrawSolidLine(x1, y1, x2, y2); }
    void DrawCircle(double cx, double cy, double radius) override { DrawDashedCircle(cx, cy, radius); }
    void DrawArc(double cx, double cy, double radius, double start, double end) override
    {
        DrawDashedArc(cx, cy, radius, start, end);
    }
    // Summed in 64 bits: points at opposite ends of the device's range are valid ints whose
    // sum or difference is not.
    void MoveTo(int32_t x, int32_t y) override { m_sum += int64_t(x) + y; }
    void LineTo(int32_t x, int32_t y) override { m_sum += int64_t(x) - y; }
    void Polyline(const DEVICE_POINT* points, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_sum += points[i].x ^ points[i].y;
    }

private:
    void Touch(double x, double y)
    {
        double px = 0.0, py = 0.0;
        GetOwner()->WorldToClient(x, y, &px, &py);
        m_sum += int64_t(int32_t(px)) + int64_t(int32_t(py));
    }
    int64_t m_sum = 0;
};

// Regenerates the window and draws every object, its grips and its distance to a point.
void Exercise(CDrawWnd& window)
{
    CPixelDevice device(&window);
    COutputDevice* previous = window.SetOutputDevice(&device);
    window.SetClientSize(640, 480);
    window.SetTransform(40.0, 40.0, -2.0, -2.0);
    window.Regenerate();
    for (CDrawObject* object : window.GetObjects()) {
        object->Draw();
        object->DrawGrips();
        object->DistanceTo(1.0, 1.0, true);
    }
    window.SetOutputDevice(previous);
}

void ExerciseProject(CProject& project)
{
    for (int32_t i = 0; i < project.GetWindowCount(); ++i)
        if (CDrawWnd* window = project.GetWindow(i))
            Exercise(*window);
}

// The process's own temporary file name.
const std::string& TempPath()
{
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        return std::string(base && *base ? base : "/tmp") + "/tessaro-fuzz-" +
               std::to_string(::getpid());
    }();
    return path;
}

// A file of the bytes, written anew for every input.
std::string TempFile(const uint8_t* data, size_t size)
{
    const std::string& path = TempPath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

std::vector<uint8_t> WithListHeader(const uint8_t* data, size_t size)
{
    const std::string header(kListHeader);
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), data, data + size);
    return bytes;
}

// Keeps the program's settings and tables as they were around one input.
class CGlobalsScope {
public:
    CGlobalsScope()
        : m_settings(TheSettings()), m_extra(TheSettingsExtra()), m_hostScope(m_host),
          m_project(CurrentProject())
    {
    }
    ~CGlobalsScope()
    {
        SetCurrentProject(m_project);
        TheSettings() = m_settings;
        TheSettingsExtra() = m_extra;
    }

private:
    CSettings m_settings;
    CSettingsExtra m_extra;
    CPlainProjectHost m_host;
    CProjectHostScope m_hostScope;
    CProject* m_project;
};

void FillWindow(CDrawWnd* window);

bool OpenProject(const uint8_t* data, size_t size)
{
    CProject project(true, TempFile(data, size));
    if (project.GetStoryCount() == 0)
        return false;
    SetCurrentProject(&project);
    ExerciseProject(project);
    return true;
}

bool LoadGpd(const uint8_t* data, size_t size)
{
    CProject project("fuzz");
    SetCurrentProject(&project);
    const bool loaded = LoadGpdFile(TempFile(data, size));
    ExerciseProject(project);
    return loaded;
}

bool ReadList(const uint8_t* data, size_t size)
{
    CProject project("fuzz");
    SetCurrentProject(&project);
    CDrawWnd window(nullptr, CProject::kPlainWindowIconId, "fuzz");
    ZEL_FILE file(WithListHeader(data, size), kListHeader);
    const bool read = ReadObjectList(file, &window, false, &window.GetObjects(), nullptr);
    Exercise(window);
    return read;
}

// A block file as PASTE FILE reads it (the bytes after the header); what it read is pasted into
// a window and drawn.
bool ReadBlock(const uint8_t* data, size_t size)
{
    CProject project("fuzz");
    SetCurrentProject(&project);
    CDrawWnd window(nullptr, CProject::kPlainWindowIconId, "fuzz");
    std::vector<uint8_t> bytes(CBlockFile::kHeader, CBlockFile::kHeader + std::strlen(CBlockFile::kHeader) + 1);
    bytes.insert(bytes.end(), data, data + size);
    ZEL_FILE file(std::move(bytes), CBlockFile::kHeader);
    CObjectClipboard clipboard;
    const bool read = CBlockFile::ReadEntries(file, &window, clipboard);
    for (CLIPBOARD_ENTRY& entry : clipboard.TakeEntries()) {
        entry.object->AssignNewId();
        window.GetObjects().Add(entry.object.release());
    }
    for (CDrawObject* object : window.GetObjects())
        object->ConnectNew();
    Exercise(window);
    return read;
}

bool ReadLayers(const uint8_t* data, size_t size)
{
    ZEL_FILE file(WithListHeader(data, size), kListHeader);
    std::unique_ptr<CLayerTable> table = CLayerTable::Read(file);
    if (!table)
        return false;
    // What the program does with a table read: windows copy it and draw on its layers.
    CDrawWnd window(nullptr, CProject::kPlainWindowIconId, "fuzz", table.get());
    Exercise(window);
    return true;
}

// Saves the project and opens it again: what the program wrote it must read.
void SaveAndReopen(CProject& project)
{
    const std::string path = TempPath() + ".pro";
    if (!project.Save(path)) {
        std::remove(path.c_str());
        return;   // a save that fails says so: nothing was claimed
    }
    const bool reopened = CProject(true, path).GetStoryCount() > 0;
    std::remove(path.c_str());
    if (!reopened) {
        std::fprintf(stderr, "a project the program saved does not open again\n");
        std::abort();
    }
}

bool ReadLibrary(const uint8_t* data, size_t size)
{
    LIBRARY_FILE mesh;
    mesh.ReadBytes(std::vector<uint8_t>(data, data + size));
    if (mesh.error)
        return false;
    // The library dialog's picture, as it turns.
    LIBRARY_PREVIEW preview;
    preview.drawWidth = preview.drawHeight = 200;
    auto copy = std::make_unique<LIBRARY_FILE>();
    mesh.CopyTo(*copy);
    preview.SetLibrary(copy.release());
    preview.Turn(LIBRARY_PREVIEW::Left);
    int64_t sum = 0;
    preview.DrawLines([&sum](int a, int b, int c, int d) { sum += a + b + c + d; });
    // Placed in a plan as the program places an item of its library folder, drawn, saved and
    // opened again.
    const std::string folder = TempPath() + "-program";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((folder + "/KTP").c_str(), 0755);
    const std::string itemPath = folder + "/KTP/FUZZ.ZLB";
    if (FILE* f = std::fopen(itemPath.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::string programFolder = GetProgramFolder();
    SetProgramFolder(folder);
    ClearLibraryCache();
    TheSettings().Record(LIBRARY_DEFAULTS).SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize,
                                                  "FUZZ.ZLB");
    {
        CProject project("fuzz");
        SetCurrentProject(&project);
        CDrawWnd* plan = project.GetStory(0)->GetWindow();
        auto item = std::make_unique<CLibraryObject>(plan);
        item->AssignNewId();
        item->SetVertexXY(0, 3.0, 4.0);
        plan->GetObjects().Add(item.release());
        ExerciseProject(project);
        SaveAndReopen(project);
    }
    ClearLibraryCache();
    SetProgramFolder(programFolder);
    std::remove(itemPath.c_str());
    ::rmdir((folder + "/KTP").c_str());
    ::rmdir(folder.c_str());
    return sum != 1;   // the sum is only kept from being optimised away
}

bool ReadSection(const uint8_t* data, size_t size)
{
    POLYGON_SECTION section;
    if (!DecodePolygonSection(data, size, section))
        return false;
    const std::vector<uint8_t> bytes = EncodePolygonSection(section);
    POLYGON_SECTION again;
    if (!DecodePolygonSection(bytes.data(), bytes.size(), again)) {
        std::fprintf(stderr, "a section the program wrote does not read again\n");
        std::abort();
    }
    return true;
}

// The settings file in force, or false when it is refused as damaged.
bool TakeSettingsFile(const uint8_t* data, size_t size)
{
    SETTINGS_FILE_CONTENT content;
    if (ReadSettingsFile(TempFile(data, size), content) != SettingsReadResult::Read)
        return false;
    TheSettings() = content.settings;
    TheSettingsExtra() = content.extra;
    return true;
}

// The settings in force, new objects made from them in a plan, drawn, saved and opened again.
bool ReadSettings(const uint8_t* data, size_t size)
{
    if (!TakeSettingsFile(data, size))
        return false;
    CProject project("fuzz");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    FillWindow(plan);
    ExerciseProject(project);
    SaveAndReopen(project);
    return true;
}

// Whatever a stair definition holds must evaluate, write back as text and travel in its
// binary form: a definition that cannot be read back from its own bytes stops the run.
void ExerciseStair(CStairDefinition& definition)
{
    definition.EvaluateAll();
    // The step rules of every area, whatever numbers the file brought.
    for (const auto& area : definition.Areas()) {
        std::vector<POINT2D> inner, lot;
        std::vector<double> ratios;
        area->GetRise();
        area->ComputeStepPoints(inner, lot, ratios);
        for (size_t i = 0; i < inner.size(); ++i) {
            POINT2D outer = lot[i];
            area->ExtendRiserLine(inner[i], lot[i], outer, 1);
        }
        for (const int32_t id : area->GetRailingIds())
            if (const CStairRailing* railing = definition.FindRailingById(id))
                railing->ComputeLevels(*area);
    }
    // The plan a placed stair draws, its lines hidden under the railings' outlines, plain and
    // mirrored.
    definition.SetRegenerating(false);
    for (int i = 0; i < 2; ++i) {
        definition.ToggleMirror();
        definition.Regenerate2D(true);
    }
    // Placed in a plan, drawn, saved and opened again: what the program saved it must open.
    {
        CProject* previous = CurrentProject();
        CProject project("fuzz");
        SetCurrentProject(&project);
        CDrawWnd* plan = project.GetStory(0)->GetWindow();
        auto placed = std::make_unique<CStair>(plan, definition.Copy());
        placed->AssignNewId();
        placed->SetVertexXY(0, 3.0, 4.0);
        placed->Regenerate();
        plan->GetObjects().Add(placed.release());
        ExerciseProject(project);
        SaveAndReopen(project);
        SetCurrentProject(previous);
    }
    USTAIR_FILE again(definition.FormatText("fuzz"));
    CStairDefinition text;
    text.ReadText(again);
    const std::string path = TempFile(nullptr, 0);
    {
        ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kListHeader, false);
        definition.WriteBinary(file);
        if (!file.Close())
            return;
    }
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, kListHeader, false);
    CStairDefinition binary;
    if (!binary.ReadBinary(file))
        std::abort();
    std::remove(path.c_str());
}

bool ReadStairTemplate(const uint8_t* data, size_t size)
{
    USTAIR_FILE reader(std::string(reinterpret_cast<const char*>(data), size));
    CStairDefinition definition;
    definition.ReadText(reader);
    if (definition.HasReadError())
        return false;
    ExerciseStair(definition);
    return true;
}

bool ReadReportScript(const uint8_t* data, size_t size)
{
    CReportScript script;
    return script.Read(std::string_view(reinterpret_cast<const char*>(data), size));
}

bool ReadStairBinary(const uint8_t* data, size_t size)
{
    ZEL_FILE file(WithListHeader(data, size), kListHeader);
    CStairDefinition definition;
    if (!definition.ReadBinary(file))
        return false;
    ExerciseStair(definition);
    return true;
}

// ---- seeds ----

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

// The bytes after the list header that the writes produce.
std::vector<uint8_t> ListBody(const std::string& folder, const auto& write)
{
    const std::string path = folder + "/list.tmp";
    {
        ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kListHeader, false);
        try {
            write(file);
        } catch (ZEL_FILE*) {
            return {};
        }
        if (!file.Close())
            return {};
    }
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::remove(path.c_str());
    const size_t header = std::string(kListHeader).size() + 1;
    return bytes.size() < header ? std::vector<uint8_t>()
                                 : std::vector<uint8_t>(bytes.begin() + long(header), bytes.end());
}

// ---- textures ----

// A small picture in the program's own BMP writing, twice as tall as wide.
std::vector<uint8_t> SeedTextureBytes()
{
    QImage image(3, 6, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 30 * y, 200));
    return CDib::EncodeBmp24(image);
}

// Every texel of a texture read, as a renderer fetches it: the row inside the pixels held, an
// 8-bit texel's entry inside the palette.
void TouchTexels(const RENDER_TEXTURE& texture)
{
    const size_t perTexel = texture.is24Bit ? 3 : 1;
    if (texture.pixelWidth < 1 || texture.rows < 1 || texture.pixelHeight != texture.rows ||
        size_t(texture.stride) < size_t(texture.pixelWidth) * perTexel ||
        texture.pixels.size() != size_t(texture.stride) * size_t(texture.rows) ||
        (!texture.is24Bit && texture.palette.size() != 256 * 4)) {
        std::fprintf(stderr, "a texture read holds other pixels than its size says\n");
        std::abort();
    }
    uint32_t sum = 0;
    for (int32_t row = 0; row < texture.rows; ++row) {
        const uint8_t* line = texture.pixels.data() + size_t(row) * size_t(texture.stride);
        for (int32_t column = 0; column < texture.pixelWidth; ++column) {
            const uint8_t* texel = line + size_t(column) * perTexel;
            sum += texture.is24Bit ? uint32_t(texel[0] + texel[1] + texel[2])
                                   : uint32_t(texture.palette[size_t(texel[0]) * 4 + 2]);
        }
    }
    volatile uint32_t sink = sum;
    (void)sink;
}

bool ReadTextureBitmap(const uint8_t* data, size_t size)
{
    RENDER_TEXTURE texture;
    const bool read = texture.ReadBmp(TempFile(data, size));
    std::remove(TempPath().c_str());
    if (!read) {
        if (!texture.pixels.empty() || !texture.palette.empty()) {
            std::fprintf(stderr, "a refused texture keeps pixels\n");
            std::abort();
        }
        return false;
    }
    TouchTexels(texture);
    return true;
}

// The definitions as the renderers and the textures dialog read them, beside a picture of the
// program's own: the size every key gives a texture, the defined picture with its size, and the
// dialog's list. Every size must be a usable number.
bool ReadTextureDefinitionsFile(const uint8_t* data, size_t size)
{
    const std::string folder = TempPath() + "-program";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((folder + "/TEXTURES").c_str(), 0755);
    const std::string ini = folder + "/textures.ini", picture = folder + "/TEXTURES/SEED.BMP";
    if (!WriteBytes(ini, std::vector<uint8_t>(data, data + size)) || !WriteBytes(picture, SeedTextureBytes()))
        return false;
    const auto usable = [](double value) { return std::isfinite(value) && value != 0.0; };
    CPrivateProfileFile file;
    const bool loaded = file.Load(ini);
    bool sound = true;
    for (const std::string& key : file.GetKeys(kTextureSection, kTextureKeyBuffer))
        sound = usable(TextureSizeOfValue(file.GetString(kTextureSection, key, kTextureDefaultValue)).width) && sound;
    const RENDER_TEXTURE seed("SEED.BMP", "TEXTURES", folder);
    sound = !seed.failed && usable(seed.width) && usable(seed.height) && sound;
    for (const TEXTURE_DEFINITION& entry : ReadTextureDefinitions(file))
        sound = usable(entry.width) && sound;
    std::remove(ini.c_str());
    std::remove(picture.c_str());
    ::rmdir((folder + "/TEXTURES").c_str());
    ::rmdir(folder.c_str());
    if (!sound) {
        std::fprintf(stderr, "a texture definition gives a size that is no usable number\n");
        std::abort();
    }
    return loaded;
}

template <class T>
T* AddObject(CDrawWnd* window, std::unique_ptr<T> object)
{
    object->AssignNewId();
    T* result = object.get();
    window->GetObjects().Add(object.release());
    result->ConnectRestored();
    return result;
}

// A plan with a line, an arc, a circle and a hatch of the defaults.
void FillWindow(CDrawWnd* window)
{
    auto line = std::make_unique<CLine>(window);
    line->SetVertex(0, 0.0, 0.0, 0.0);
    line->SetVertex(1, 5.0, 0.0, 0.0);
    AddObject(window, std::move(line));
    auto arc = std::make_unique<CArc>(window);
    arc->SetVertex(0, 3.5, 2.0, 0.0);
    arc->SetVertex(1, 0.5, 2.0, 0.0);
    arc->SetVertex(2, 2.0, 3.5, 0.0);
    arc->FitThroughPoints();
    AddObject(window, std::move(arc));
    auto circle = std::make_unique<CCircle>(window);
    circle->SetVertex(0, 8.0, 8.0, 0.0);
    circle->SetVertex(1, 8.75, 8.0, 0.0);
    circle->SetRadius(0.75);
    AddObject(window, std::move(circle));
    auto hatch = std::make_unique<CHatch>(window);
    for (const POINT2D& p : {POINT2D{10.0, 0.0}, POINT2D{14.0, 0.0}, POINT2D{14.0, 3.0}, POINT2D{10.0, 3.0}})
        hatch->AppendVertex(p.x, p.y, 0.0);
    AddObject(window, std::move(hatch))->FinishGeometry();
}

// A column and a camera with a light beside it, for the pictures of the render targets.
void FillScene(CDrawWnd* window)
{
    auto* column = new CColumn(window);
    column->AssignNewId();
    column->SetOrigin({2.0, 4.0});
    window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(0.5, 0.5, 0.25, 0.25);
    auto camera = std::make_unique<CLightSource>(window, CLightSource::KIND_CAMERA);
    camera->SetVertex(0, 2.0, -6.0, 1.5);
    camera->SetPlanAngle(90.0);
    AddObject(window, std::move(camera));
    auto light = std::make_unique<CLightSource>(window, CLightSource::KIND_CONE);
    light->SetVertex(0, 0.0, 0.0, 2.5);
    AddObject(window, std::move(light));
}

// Every value of the render settings as the file has it, but the picture at most 32 x 24: the
// sides the reader lets through (up to the largest picture) would make each input slow, and the
// picture memory for them is measured by the benchmarks.
void KeepPictureSmall()
{
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetInt(RenderField::ResolutionX, std::min(record.GetInt(RenderField::ResolutionX), 32));
    record.SetInt(RenderField::ResolutionY, std::min(record.GetInt(RenderField::ResolutionY), 24));
}

// The settings file in force (its picture kept small) over a project of the scene, handed to
// the run; false when the file is refused as damaged.
template <typename Run>
bool WithSettingsAndScene(const uint8_t* data, size_t size, Run run)
{
    if (!TakeSettingsFile(data, size))
        return false;
    KeepPictureSmall();
    CProject project("fuzz");
    SetCurrentProject(&project);
    FillScene(project.GetStory(0)->GetWindow());
    run(project);
    return true;
}

// The scene ray-traced and drawn as perspective lines with the file's render settings.
void RenderScene(CProject& project)
{
    // The picture is traced without a window to show it in.
    const RayTraceWindowMaker windowMaker = SetRayTraceWindowMaker(nullptr);
    CRenderer tracer(CRenderer::KIND_RAY_TRACE, "fuzz");
    tracer.BuildScene(project);
    tracer.RayTrace();
    SetRayTraceWindowMaker(windowMaker);
    CRenderer lines(CRenderer::KIND_PERSPECTIVE, "fuzz");
    lines.DrawPerspective(true, &project, 0x000000);
}

// A flight over the scene with the file's frame count and first frame: every frame's camera
// is put into the render settings, the first rendered and the last frame are drawn.
void FlyOverScene(CProject& project)
{
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    CCameraPath path(plan);
    path.AddKey(0.0, -6.0, 1.5, 0.0, 90.0, 0.0);
    path.AddKey(6.0, -2.0, 2.0, 5.0, 135.0, -5.0);
    path.AddKey(6.0, 8.0, 1.0, 0.0, 200.0, 10.0);
    const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    const std::vector<uint8_t> fileSettings(record.Data(), record.Data() + record.Size());
    CCameraFlight flight(path, record.GetInt(RenderField::AnimationFrames), record.GetInt(RenderField::AnimationStart));
    const int count = flight.FrameCount();
    for (int i = 0; i < count; ++i) {
        CRawRecord frame = TheSettings().Record(RENDER_DEFAULTS);
        std::copy(fileSettings.begin(), fileSettings.end(), frame.Data());
        flight.StoreFrame(frame, i, 0.0);
        if (i == flight.FirstRendered() || i + 1 == count) {
            CRenderer lines(CRenderer::KIND_PERSPECTIVE, "fuzz");
            lines.DrawPerspective(true, &project, 0x000000);
        }
        flight.Step();
    }
}

// A template with variables, primary nodes and every kind of secondary node.
const char kSeedTemplate[] = "TREADWRIGHT\n1\n@DEFINITION\nDEFINITION=Tohum\n@MIRROR\nMIRRORED=0\n"
                             "@VARIABLE\nNAME=W\nDEFINITION=Genişlik\nDEFAULT=1.2\n"
                             "@VARIABLE\nNAME=L\nDEFINITION=Uzunluk\nDEFAULT=3\n"
                             "@PRIMARY_NODE\nNAME=P1\nX=0\nY=0\n@PRIMARY_NODE\nNAME=P2\nX=W\nY=0\n"
                             "@PRIMARY_NODE\nNAME=P3\nX=W\nY=L\n@PRIMARY_NODE\nNAME=P4\nX=-(W-W)\nY=SQRT(L*L)\n"
                             "@SECONDARY_NODE\nNAME=S1\nMETHOD=OFFSET|0.1\nREFNODES=P1,P2\nDX=0\nDY=0\n"
                             "@SECONDARY_NODE\nNAME=S2\nMETHOD=RATIO|0.5\nREFNODES=P2,P3\nDX=0\nDY=0\n"
                             "@SECONDARY_NODE\nNAME=S3\nMETHOD=INTOFFSET|0.1|0\nREFNODES=P1,P2,P2,P3\nDX=0\nDY=0\n"
                             "@SECONDARY_NODE\nNAME=S4\nMETHOD=FREE|XOFS3|YOFP4+SIN(30)\nDX=0\nDY=0\n"
                             "@GENERAL\nD1METHOD=RATIO|0.25|0.5\nD2METHOD=FULL\n";

}  // namespace

const char* FuzzTargetName(FuzzTarget target)
{
    switch (target) {
    case FuzzTarget::Project: return "project";
    case FuzzTarget::Gpd: return "gpd";
    case FuzzTarget::ObjectList: return "objects";
    case FuzzTarget::LayerTable: return "layers";
    case FuzzTarget::Library: return "library";
    case FuzzTarget::Section: return "section";
    case FuzzTarget::Settings: return "settings";
    case FuzzTarget::StairTemplate: return "stairs";
    case FuzzTarget::StairBinary: return "stairbin";
    case FuzzTarget::ReportScript: return "report";
    case FuzzTarget::BlockFile: return "block";
    case FuzzTarget::TextureBitmap: return "bmp";
    case FuzzTarget::TextureDefinitions: return "ini";
    case FuzzTarget::RenderSettings: return "render";
    case FuzzTarget::CameraFlight: return "flight";
    }
    return "";
}

bool FuzzTargetFromName(const std::string& name, FuzzTarget& target)
{
    for (FuzzTarget t : kTargets)
        if (name == FuzzTargetName(t)) {
            target = t;
            return true;
        }
    return false;
}

void FuzzSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
}

bool FuzzOne(FuzzTarget target, const uint8_t* data, size_t size)
{
    FuzzSetUp();
    CGlobalsScope globals;
    switch (target) {
    case FuzzTarget::Project: return OpenProject(data, size);
    case FuzzTarget::Gpd: return LoadGpd(data, size);
    case FuzzTarget::ObjectList: return ReadList(data, size);
    case FuzzTarget::LayerTable: return ReadLayers(data, size);
    case FuzzTarget::Library: return ReadLibrary(data, size);
    case FuzzTarget::Section: return ReadSection(data, size);
    case FuzzTarget::Settings: return ReadSettings(data, size);
    case FuzzTarget::StairTemplate: return ReadStairTemplate(data, size);
    case FuzzTarget::StairBinary: return ReadStairBinary(data, size);
    case FuzzTarget::ReportScript: return ReadReportScript(data, size);
    case FuzzTarget::BlockFile: return ReadBlock(data, size);
    case FuzzTarget::TextureBitmap: return ReadTextureBitmap(data, size);
    case FuzzTarget::TextureDefinitions: return ReadTextureDefinitionsFile(data, size);
    case FuzzTarget::RenderSettings: return WithSettingsAndScene(data, size, &RenderScene);
    case FuzzTarget::CameraFlight: return WithSettingsAndScene(data, size, &FlyOverScene);
    }
    return false;
}

bool WriteFuzzSeeds(const std::string& folder)
{
    FuzzSetUp();
    CGlobalsScope globals;
    bool ok = true;
    ::mkdir(folder.c_str(), 0755);
    for (FuzzTarget t : kTargets)
        ::mkdir((folder + "/" + FuzzTargetName(t)).c_str(), 0755);

    CProject project("Tohum");
    SetCurrentProject(&project);
    CStory* top = project.InsertStory(0, true);
    top->SetName("1. KAT");
    project.UpdateElevations();
    FillWindow(project.GetStory(1)->GetWindow());
    FillWindow(top->GetWindow());

    ok = project.Save(folder + "/project/seed-project.pro") && ok;
    ok = SaveGpdFile(folder + "/gpd/seed-model.gpd") && ok;

    CDrawWnd* window = project.GetStory(1)->GetWindow();
    std::vector<const CDrawObject*> objects;
    for (const CDrawObject* object : window->GetObjects())
        objects.push_back(object);
    const std::vector<uint8_t> list = ListBody(folder, [&](ZEL_FILE& f) { WriteObjectList(f, objects); });
    ok = !list.empty() && WriteBytes(folder + "/objects/seed-list.bin", list) && ok;
    const std::vector<uint8_t> layers = ListBody(folder, [&](ZEL_FILE& f) { window->GetLayerTable().Write(f); });
    ok = !layers.empty() && WriteBytes(folder + "/layers/seed-layers.bin", layers) && ok;
    CObjectClipboard clipboard;
    for (const CDrawObject* object : objects)
        clipboard.Add(object->Clone(), object->GetLayer() ? object->GetLayer()->GetName() : "0");
    const std::vector<uint8_t> block = ListBody(folder, [&](ZEL_FILE& f) { CBlockFile::WriteEntries(f, clipboard); });
    ok = !block.empty() && WriteBytes(folder + "/block/seed-block.bin", block) && ok;

    // A library item of a face, a line, a circle and an arc, with an outline.
    LIBRARY_FILE item;
    item.displayName = "Tohum";
    item.width = 2.0;
    item.depth = 1.0;
    item.height = 0.8;
    FACE3D face;
    face.corners[0].Set(0, 0, 0);
    face.corners[1].Set(2, 0, 0);
    face.corners[2].Set(2, 1, 0.8);
    face.corners[3].Set(0, 1, 0.8);
    item.faces = {face};
    SEGMENT3D edge;
    edge.Set(0, 0, 0, 2, 1, 0.5);
    item.lines = {edge};
    item.circles = {{POINT3D{1, 0.5, 0.1}, 0.25}};
    item.arcs = {{POINT3D{1, 0, 0}, 0.5, 0, 90}};
    item.outline = {POINT2D{0, 0}, POINT2D{2, 0}, POINT2D{2, 1}};
    item.noOutline = 0;
    item.recordCount = 4;
    item.faceCount = item.lineCount = item.circleCount = item.arcCount = 1;
    ok = WriteBytes(folder + "/library/seed-item.zlb", EncodeLibraryFile(item)) && ok;

    POLYGON_SECTION section;
    section.name = "L";
    section.points = {{0, 0}, {0.6, 0}, {0.6, 0.25}, {0.25, 0.25}, {0.25, 0.6}, {0, 0.6}};
    ok = WriteBytes(folder + "/section/seed-l.pol", EncodePolygonSection(section)) && ok;

    SETTINGS_FILE_CONTENT settings;
    settings.startFolder = "/tmp";
    settings.settings = TheSettings();
    settings.extra = TheSettingsExtra();
    settings.layers = window->GetLayerTable().Clone();
    ok = WriteSettingsFile(folder + "/settings/seed-settings.set", settings) && ok;
    // The largest picture and the longest flight the settings hold.
    CRawRecord render = settings.settings.Record(RENDER_DEFAULTS);
    render.SetInt(RenderField::ResolutionX, kMaxPictureSide);
    render.SetInt(RenderField::ResolutionY, kMaxPictureSide);
    ok = WriteSettingsFile(folder + "/render/seed-largest-picture.set", settings) && ok;
    render.SetInt(RenderField::AnimationFrames, kMaxAnimationFrames);
    render.SetInt(RenderField::AnimationStart, 1);
    ok = WriteSettingsFile(folder + "/flight/seed-longest-flight.set", settings) && ok;
    const std::string stairText = kSeedTemplate;
    ok = WriteBytes(folder + "/stairs/seed-template.twr", std::vector<uint8_t>(stairText.begin(), stairText.end())) && ok;
    CStairDefinition stair;
    USTAIR_FILE reader(stairText);
    stair.ReadText(reader);
    const std::vector<uint8_t> stairBytes = ListBody(folder, [&](ZEL_FILE& f) { stair.WriteBinary(f); });
    ok = !stair.HasReadError() && !stairBytes.empty() && WriteBytes(folder + "/stairbin/seed-stair.bin", stairBytes) && ok;

    const std::vector<uint8_t> picture = SeedTextureBytes();
    ok = WriteBytes(folder + "/bmp/seed-texture.bmp", picture) && ok;
    const std::string definitions = std::string("[") + kTextureSection + "]\r\nSEED.BMP=Tohum,2.5\r\nSEE.BMP=Cam,10001.2\r\n";
    ok = WriteBytes(folder + "/ini/seed-textures.ini", std::vector<uint8_t>(definitions.begin(), definitions.end())) && ok;

    // A quantity report of the filled story, written by the program's own writer.
    const std::string previousCache = SetUserCacheFolder(folder + "/report");
    const ReportLauncher previousLauncher =
        SetReportLauncher([](const std::string&, const std::vector<std::string>&, const std::string&) { return true; });
    std::unique_ptr<CCommand> report(CreateCommand(CQreportCommand::ID_QREPORT, project.GetStory(1)->GetWindow()));
    ok = report != nullptr && ok;
    if (report)
        report->Start();
    SetReportLauncher(previousLauncher);
    SetUserCacheFolder(previousCache);
    ok = std::rename((folder + "/report/zelrpt.tmp").c_str(), (folder + "/report/seed-report.tmp").c_str()) == 0 && ok;
    return ok;
}
