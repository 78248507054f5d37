#pragma once
// CLibraryObject: one ready-made 3D item (type 14) placed on a plan at its insertion point
// (vertex 0) from a library file. It owns a private copy of the item's mesh, already moved so
// that the insertion point of its insertion mode is the origin, scaled and rotated; the
// project record stores that copy, so projects open without their library files.

#include "architecture/LibraryFile.h"
#include "model/DrawObject.h"

#include <memory>
#include <string>

// Fields of the library record of the settings block (LIBRARY_DEFAULTS).
namespace LibraryField {
constexpr size_t ScaleX = 0;          // double
constexpr size_t ScaleY = 8;          // double
constexpr size_t ScaleZ = 16;         // double
constexpr size_t Angle = 24;          // double, degrees
constexpr size_t Elevation = 32;      // double
constexpr size_t InsertionMode = 44;  // int32, 0 to 8
constexpr size_t Colour = 52;         // int32
constexpr size_t ClosedObject = 63;   // byte
constexpr size_t LibraryFile = 64;    // text
constexpr size_t LibraryFileSize = 128;
constexpr size_t Catalogue = 192;     // text
constexpr size_t CatalogueSize = 128;
constexpr size_t Texture = 320;       // text
constexpr size_t TextureSize = 64;
} // namespace LibraryField

// While a camera is dragged or an animation preview plays, library objects render as the
// four sides of their box.
void SetQuick3DRedraw(bool on);
bool IsQuick3DRedraw();

class CLibraryObject : public CDrawObject {
public:
    static constexpr size_t kTextureField = 64;

    // A new object of the window from the library defaults; IsLibraryMissing() when the
    // defaults' library file cannot be read (the object then has no mesh).
    explicit CLibraryObject(CDrawWnd* window);
    // Reads the record that follows the type code; a damaged record damages the stream.
    CLibraryObject(ZEL_FILE& file, CDrawWnd* window);
    ~CLibraryObject() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    bool IsLibraryMissing() const { return m_libraryMissing != 0; }
    // The mesh, moved so that the insertion point is the origin; null when missing.
    LIBRARY_FILE* GetMesh() { return m_mesh.get(); }
    const LIBRARY_FILE* GetMesh() const { return m_mesh.get(); }
    const std::string& GetTexture() const { return m_texture; }
    void SetTexture(const std::string& name) { m_texture = name.substr(0, kTextureField - 1); }
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }
    int32_t GetInsertionMode() const { return m_insertionMode; }
    void SetInsertionMode(int32_t mode) { m_insertionMode = mode; }
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    double GetScaleZ() const { return m_scaleZ; }
    void SetScales(double sx, double sy, double sz);
    // Whether every point of the mesh at the insertion point lies within the model limit and
    // its sizes are finite: an item beyond would be written into a project that cannot be
    // opened.
    bool FitsModelLimit() const;
    uint8_t GetClosedObject() const { return m_closedObject; }
    void SetClosedObject(uint8_t flag) { m_closedObject = flag; }

    // The editing commands' copies: the mesh becomes the source's mirrored about the plan
    // line through the insertion point in the direction of the angle, or the source's scaled
    // by the factor along x, y and z. The insertion point is the caller's.
    void MirrorMeshFrom(const CLibraryObject& source, double axisAngle);
    void ScaleMeshFrom(const CLibraryObject& source, double factor);

    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapMidpoint(POINT2D*, bool) override { return false; }
    bool SnapEndpoint(POINT2D*, bool) override { return false; }
    bool SnapNearest(POINT2D*, bool) override { return false; }
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void ConnectRestored() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // Common construction: one vertex, type 14, last painting pass.
    CLibraryObject(CDrawWnd* window, int vertices, bool);
    // The mesh rebuilt from the cached library file with the object's mode, scales and angle.
    void BuildFrom(const LIBRARY_FILE& source);
    // Arcs, circles, lines and faces (faces first for the rubber band).
    void DrawMesh(COutputDevice& device, bool facesFirst) const;
    void ReadRecord(ZEL_FILE& file);

    std::unique_ptr<LIBRARY_FILE> m_mesh;
    uint8_t m_closedObject = 0;
    std::string m_texture;
    double m_angle = 0.0;
    int32_t m_insertionMode = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_scaleZ = 1.0;
    uint8_t m_libraryMissing = 0;
};
