#pragma once
// CLoad: an external load on a story plan (type 36), a point load at vertex 0 or a line load
// from vertex 0 to vertex 1, each with a dead load G and a live load Q (kg, or kg/m for a line
// load). Shown only in the formwork plan, as an arrow symbol with the two values. Loads come
// from the "LOAD" blocks of model files; no command places them. They are edited through the
// load settings dialog, which works on the load record of the settings block.

#include "model/DrawObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CLoad : public CDrawObject {
public:
    enum : int32_t { TYPE_POINT = 0, TYPE_LINE = 1 };
    static constexpr double kTextHeight = 0.15;

    // A load of the type (a second vertex for a line load) with the colour, G, Q and the
    // eccentricity switch of the load record; hidden in the architectural mode.
    CLoad(CDrawWnd* window, int32_t loadType);
    // Reads the record that follows the type code. A load type other than 0 or 1, or fewer
    // vertices than the type needs, damages the stream.
    CLoad(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "LOAD" block that is the file's current block, added to the window; a block no
    // load can have is passed over.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);

    // The common keys, then "LOADTYPE", "LOADG", "LOADQ", "DISP" (missing: 0). False for a
    // block that describes no load (type other than 0 or 1, too few vertices).
    bool ReadKeywords(const GPD_FILE& file);

    int32_t GetLoadType() const { return m_loadType; }
    double GetG() const { return m_g; }
    double GetQ() const { return m_q; }
    void SetG(double g) { m_g = g; }
    void SetQ(double q) { m_q = q; }
    // Moments from the eccentricity of point loads are to be used.
    bool GetDisp() const { return m_disp != 0; }
    void SetDisp(bool on) { m_disp = on ? 1 : 0; }
    // "G=500 kg", "Q=0 kg/m": the value printed with "%f" and tidied, then the unit.
    std::string GetGText() const;
    std::string GetQText() const;
    // Where the texts stand: vertex 0 of a point load, the middle of a line load.
    POINT2D GetTextAnchor() const;

    // The arrow of a point load, or the line with three hanging arrows of a line load.
    void DrawSymbol();

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    // G and Q into the point or line values of the load record, by load type; colour and
    // eccentricity switch too.
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    int32_t m_loadType = TYPE_POINT;
    double m_g = 0.0;
    double m_q = 0.0;
    uint8_t m_disp = 0;
};

// The load settings dialog, run on the load record of the settings; true on OK. The
// dialog lives in structure/dialogs/ and installs itself.
using LoadSettingsDialog = bool (*)(CDrawWnd* window);
LoadSettingsDialog SetLoadSettingsDialog(LoadSettingsDialog dialog);
// Runs the installed dialog; false when none is installed.
bool RunLoadSettingsDialog(CDrawWnd* window);

// The object edit of a load: the load's values go into the load record, the dialog runs, on
// OK the record's values come back into the load; the record is put back as it was in any
// case, so values typed into the other load type's group are dropped. True on OK.
bool EditLoadObject(CLoad& load);
