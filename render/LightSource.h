#pragma once
// CLightSource: a light source or a camera placed in a story's plan (type 29, one vertex: the
// plan position, its z the height above the story). A point, directed or cone light adds a
// light to the render scene; a camera adds nothing but gives the render settings their eye.
// The plan shows a symbol turned to the object's direction and its number; printing leaves
// them out. Binary record only (no GPD2 block).

#include "model/DrawObject.h"
#include "model/Settings.h"

#include <cstdint>
#include <memory>

class CCameraView;
class CRawRecord;
class GPD_FILE;
class ZEL_FILE;

// Offsets of the fields of the light and camera defaults records (LIGHT_DEFAULTS for lights,
// LIGHT_DEFAULTS_2 for cameras).
namespace LightDefaultsField {
constexpr size_t Intensity = 0;      // double
constexpr size_t Number = 12;        // int32: the number of the next object
constexpr size_t Height = 24;        // double
constexpr size_t Attenuation = 32;   // double
constexpr size_t ConeAngle = 40;     // double
constexpr size_t UpAngle = 48;       // double
constexpr size_t Direction = 56;     // double
constexpr size_t LightColour = 68;   // int32
constexpr size_t DrawColour = 76;    // int32
constexpr size_t TextColour = 84;    // int32
constexpr size_t Tilt = 88;          // double
constexpr size_t ActiveByDay = 103;  // byte
} // namespace LightDefaultsField

class CLightSource : public CDrawObject {
public:
    enum : int32_t { KIND_POINT = 1, KIND_DIRECTED = 2, KIND_CONE = 3, KIND_CAMERA = 4 };
    enum : int { IDS_LIGHT_NAME = 21400, IDS_CAMERA_NAME = 21410 };
    static constexpr double kSymbolRadius = 0.15;
    static constexpr double kNumberHeight = 0.25;

    // A new light or camera of the kind with the defaults of its kind.
    CLightSource(CDrawWnd* window, int32_t kind);
    // Reads the record that follows the type code; a damaged record leaves the stream damaged.
    CLightSource(ZEL_FILE& file, CDrawWnd* window);
    ~CLightSource() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t typeCode);
    // The settings record of a kind's defaults.
    static SettingsRecord DefaultsRecordOf(int32_t kind);

    int32_t GetKind() const { return m_kind; }
    bool IsCamera() const { return m_kind == KIND_CAMERA; }
    double GetHeight() const { return Vertex(0).z; }
    void SetHeight(double z);
    double GetDirection() const { return GetPlanAngle(); }
    double GetUpAngle() const { return m_upAngle; }
    void SetUpAngle(double angle) { m_upAngle = angle; }
    double GetTilt() const { return m_tilt; }
    void SetTilt(double angle) { m_tilt = angle; }
    int32_t GetNumber() const { return m_number; }
    void SetNumber(int32_t number) { m_number = number; }
    int32_t GetLightColour() const { return m_lightColour; }
    void SetLightColour(int32_t colour) { m_lightColour = colour; }
    double GetIntensity() const { return m_intensity; }
    void SetIntensity(double value) { m_intensity = value; }
    double GetAttenuation() const { return m_attenuation; }
    void SetAttenuation(double value) { m_attenuation = value; }
    double GetConeAngle() const { return m_coneAngle; }
    void SetConeAngle(double angle) { m_coneAngle = angle; }
    int32_t GetDrawColour() const { return m_drawColour; }
    void SetDrawColour(int32_t colour) { m_drawColour = colour; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t colour) { m_textColour = colour; }
    bool IsActiveByDay() const { return m_activeByDay != 0; }
    void SetActiveByDay(bool on) { m_activeByDay = on ? 1 : 0; }

    // A camera key (arrows turn and raise the view, Home and End tilt it, Page Up and Page
    // Down lift it) applied steps times: 2 degrees or 0.2 m a step, angles kept in [0, 360).
    // False (nothing changes) for any other key.
    bool StepByKey(int key, int steps);
    // The story's elevation under the camera (0 outside a story).
    double StoryElevation() const;
    // Puts this camera into a render settings record as the eye and the view angles.
    void StoreAsEye(CRawRecord& record) const;

    // The picture window made from this camera (not stored); each side knows the other.
    CCameraView* GetPictureWindow() const { return m_view; }
    void SetPictureWindow(CCameraView* view) { m_view = view; }

    void Disconnect() override;
    // Nothing while printing; else the symbol and the number.
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Erase() override;
    // A camera's picture window builds its scene again.
    void Regenerate() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // The point of the object's frame (u along the direction, v to its left) in the plan.
    POINT2D Local(double u, double v) const;
    void LocalLine(double u1, double v1, double u2, double v2) const;

    int32_t m_kind = KIND_POINT;
    double m_upAngle = 0.0;
    double m_tilt = 0.0;
    int32_t m_number = 0;
    int32_t m_lightColour = 7;
    double m_intensity = 1.0;
    double m_attenuation = 1.0;
    double m_coneAngle = 3.0;
    int32_t m_drawColour = 4;
    int32_t m_textColour = 5;
    uint8_t m_activeByDay = 0;
    CCameraView* m_view = nullptr;
};

// Sets the eye (world coordinates: z includes the story's elevation) and the view angles of a
// camera with these angles into a render settings record.
void SetRenderEye(CRawRecord& record, const POINT3D& eye, double upAngle, double tilt, double direction);
