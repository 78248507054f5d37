#pragma once
// The three global settings blocks: CSettings (11664 bytes: one defaults record per object
// kind, the drafting and display defaults and the plot record), CSettingsExtra (2048 bytes
// of structural design parameters) and GENERAL_OPTIONS (16 bytes). CSettings and
// CSettingsExtra are stored byte for byte in the settings file and in every project file,
// GENERAL_OPTIONS only in the settings file. Fields are read and written by byte offset:
// block offsets with the block's own accessors, record offsets through Record().

#include "model/RawBlock.h"

#include <string>
#include <vector>

// The records of CSettings, in block order.
enum SettingsRecord : int {
    AXIS_DEFAULTS,
    COLUMN_DEFAULTS,
    BEAM_DEFAULTS,
    PANEL_DEFAULTS,
    TIE_BEAM_DEFAULTS,
    LIGHT_DEFAULTS,     // the first of the two light and camera records
    LIGHT_DEFAULTS_2,   // the second
    ROOF_DEFAULTS,
    ROOF_PLANE_DEFAULTS,
    WALL_DEFAULTS,
    SLAB_DEFAULTS,
    SLAB_DEFAULTS2,
    LIBRARY_DEFAULTS,
    LEVEL_DEFAULTS,
    DIMENSION_DEFAULTS,
    SECTION_LEVEL_DEFAULTS,
    DIO_DEFAULTS,
    STRIP_FOUNDATION_DEFAULTS,
    FOOTING_DEFAULTS,
    HATCH_DEFAULTS,
    LABEL_DEFAULTS,
    RENDER_DEFAULTS,
    SECTION_DEFAULTS,
    BITMAP_DEFAULTS,
    LOAD_DEFAULTS,
    STAIR_DEFAULTS,
    DRAFTING_DEFAULTS,
    VIEW_SETTINGS,
    SETTINGS_RECORD_COUNT
};

// The records of CSettingsExtra, in block order.
enum SettingsExtraRecord : int {
    EXTRA_RECORD_A,
    EXTRA_RECORD_B,
    EXTRA_RECORD_C,     // first
    EXTRA_RECORD_D,
    EXTRA_RECORD_C_2,   // second
    EXTRA_RECORD_E,
    EXTRA_RECORD_F,
    EXTRA_RECORD_G,
    EXTRA_RECORD_H,
    EXTRA_RECORD_I,
    EXTRA_RECORD_J,
    EXTRA_RECORD_K,
    EXTRA_RECORD_L,
    SETTINGS_EXTRA_RECORD_COUNT
};

struct SETTINGS_RECORD_INFO {
    const char* name;
    size_t offset;
    size_t size;
};

// Fields that the core of the program reads, as offsets inside their records.
namespace LightField {
constexpr size_t Counter = 12;         // int32, the light and camera command's counter
constexpr size_t SecondCounter = 20;   // int32
} // namespace LightField

namespace SectionField {
constexpr size_t NextName = 64;        // text: the next section's name
constexpr size_t SecondName = 120;     // text
constexpr size_t NameSize = 56;
} // namespace SectionField

namespace ColumnField {
constexpr size_t Elevation = 0;          // double
constexpr size_t UpperElevation = 8;     // double
constexpr size_t OutlineColour = 20;     // int32
constexpr size_t NameFont = 28;          // LOGFONT
constexpr size_t NameHeight = 88;        // double
constexpr size_t NameColour = 100;       // int32
constexpr size_t SizeFont = 108;         // LOGFONT
constexpr size_t SizeHeight = 168;       // double
constexpr size_t SizeColour = 180;       // int32
constexpr size_t XLength = 184;          // double
constexpr size_t YLength = 192;          // double
constexpr size_t DeltaX = 200;           // double
constexpr size_t DeltaY = 208;           // double
constexpr size_t NameOffsetX = 216;      // doubles: name and size label offsets
constexpr size_t NameOffsetY = 224;
constexpr size_t SizeOffsetX = 232;
constexpr size_t SizeOffsetY = 240;
constexpr size_t GrowsPlusX = 255;       // bytes: the growth flags
constexpr size_t GrowsPlusY = 263;
constexpr size_t GrowsMinusX = 271;
constexpr size_t GrowsMinusY = 279;
constexpr size_t HatchPattern = 284;     // int32
constexpr size_t HatchColour0 = 292;     // int32
constexpr size_t HatchColour1 = 300;     // int32
constexpr size_t PolygonSection = 304;   // text: the polygon section file name ("zel.pol")
constexpr size_t PolygonSectionSize = 24;
constexpr size_t Texture = 328;          // text
constexpr size_t TextureSize = 64;
constexpr size_t PlasterOn = 399;        // byte
constexpr size_t PlasterThickness = 400; // double
constexpr size_t PlasterColour = 412;    // int32
constexpr size_t CirclePoints = 420;     // int32
} // namespace ColumnField

namespace WallField {
constexpr size_t Thickness = 0;          // doubles
constexpr size_t Elevation = 8;
constexpr size_t Delta = 16;
constexpr size_t Weight = 24;
constexpr size_t PlasterOn = 39;         // byte
constexpr size_t PlasterThickness = 40;  // double
constexpr size_t Height = 48;            // double
constexpr size_t Colour = 60;            // int32s
constexpr size_t PlasterColour = 68;
constexpr size_t HatchPattern = 76;
constexpr size_t HatchColour = 84;
constexpr size_t HatchBackground = 92;
constexpr size_t LeftBottom = 96;        // doubles: the four level offsets
constexpr size_t RightBottom = 104;
constexpr size_t LeftTop = 112;
constexpr size_t RightTop = 120;
constexpr size_t Texture = 128;          // text
constexpr size_t TextureSize = 64;
} // namespace WallField

namespace DioField {
constexpr size_t Reference = 4;          // int32: 0 upper face, 1 axis, 2 lower face
constexpr size_t Distance = 8;           // doubles
constexpr size_t Width = 16;
constexpr size_t Height = 24;
constexpr size_t Thickness = 32;
constexpr size_t Delta = 40;
constexpr size_t Elevation = 48;
constexpr size_t ThicknessFromWall = 63; // byte
constexpr size_t TypePath = 64;          // text: the type's name under a DIO folder
constexpr size_t TypePathSize = 1024;
constexpr size_t CircleDiameter = 1088;  // doubles: the annotation's leader and circle
constexpr size_t LeaderBack = 1096;
constexpr size_t LeaderLength = 1104;
constexpr size_t AnnotationColour = 1116; // int32
constexpr size_t AnnotationOn = 1127;    // byte
constexpr size_t Font = 1132;            // LOGFONT
constexpr size_t LetterHeight = 1192;    // doubles
constexpr size_t SizeTextGap = 1200;
constexpr size_t AnnotationSide = 1215;  // byte
constexpr size_t TextOffset = 1216;      // double
constexpr size_t MeasuredFrom = 1228;    // int32: 0 start, 1 end, 2 middle
} // namespace DioField

// The three member records (beams, panels, tie beams) share this layout.
namespace BeamField {
constexpr size_t Width = 0;                 // double
constexpr size_t Elevation = 8;             // double
constexpr size_t Offset = 16;               // double: the part of the width left of the axis
constexpr size_t Height = 24;               // double
constexpr size_t Colour = 36;               // int32
constexpr size_t NameFont = 44;             // LOGFONT
constexpr size_t NameHeight = 104;          // double
constexpr size_t NameColour = 116;          // int32
constexpr size_t SizeFont = 124;            // LOGFONT
constexpr size_t SizeHeight = 184;          // double
constexpr size_t SizeColour = 196;          // int32
constexpr size_t NameOffsetX = 200;         // doubles: name and size label offsets
constexpr size_t NameOffsetY = 208;
constexpr size_t SizeOffsetX = 216;
constexpr size_t SizeOffsetY = 224;
constexpr size_t NameOnLeft = 239;          // bytes: the label switches
constexpr size_t SizeOnLeft = 247;
constexpr size_t NameAndSizeTogether = 255;
constexpr size_t CombinedCorner = 260;      // int32
constexpr size_t Pattern = 268;             // int32
constexpr size_t PatternForeground = 276;   // int32
constexpr size_t PatternBackground = 284;   // int32
constexpr size_t WallLoad = 288;            // double
constexpr size_t Texture = 296;             // text
constexpr size_t TextureSize = 64;
constexpr size_t BentUpAngle = 360;         // doubles: bent-up bars
constexpr size_t BentUpShareMin = 368;
constexpr size_t BentUpShareMax = 376;
constexpr size_t DoubleBentUpBars = 391;    // byte
constexpr size_t DoubleStirrups = 399;      // byte
constexpr size_t EndFactorI = 400;          // doubles
constexpr size_t EndFactorJ = 408;
constexpr size_t Constructive = 423;        // byte
} // namespace BeamField

// Set while the object-edit command applies a settings sheet to existing objects: members
// then keep the kind of alignment they had (flush left, centred, flush right).
bool IsObjectEditing();
void SetObjectEditing(bool on);

namespace StripFoundationField {
constexpr size_t Delta = 0;                 // double: the part of the web left of the axis
constexpr size_t UpperH1 = 8;               // double: flange thickness, upper side, outer edge
constexpr size_t UpperH2 = 16;              // double: the same at the web face
constexpr size_t UnderH1 = 24;              // double
constexpr size_t UnderH2 = 32;              // double
constexpr size_t Width = 40;                // double: web width
constexpr size_t UpperProjection = 48;      // double
constexpr size_t UnderProjection = 56;      // double
constexpr size_t Height = 64;               // double
constexpr size_t InnerColour = 76;          // int32
constexpr size_t OuterColour = 84;          // int32
constexpr size_t NameFont = 92;             // LOGFONT
constexpr size_t NameHeight = 160;          // double
constexpr size_t NameColour = 172;          // int32
constexpr size_t SizeFont = 180;            // LOGFONT
constexpr size_t SizeHeight = 240;          // double
constexpr size_t SizeColour = 252;          // int32
constexpr size_t NameOffsetX = 256;         // double
constexpr size_t NameOffsetY = 264;         // double
constexpr size_t SizeOffsetX = 272;         // double
constexpr size_t SizeOffsetY = 280;         // double
constexpr size_t NameOnUpper = 295;         // byte
constexpr size_t SizeOnUpper = 303;         // byte
constexpr size_t NameAndSizeTogether = 311; // byte
constexpr size_t CombinedCorner = 316;      // int32
constexpr size_t Elevation = 320;           // double
constexpr size_t BentUpAngle = 328;         // double
constexpr size_t BentUpShareMin = 336;      // double
constexpr size_t BentUpShareMax = 344;      // double
constexpr size_t DoubleBentUpBars = 359;    // byte
} // namespace StripFoundationField

namespace HatchField {
constexpr size_t CrossingAngle = 0;     // double
constexpr size_t FirstSpacing = 8;      // double
constexpr size_t SecondSpacing = 16;    // double
constexpr size_t Colour = 28;           // int32
constexpr size_t BackgroundColour = 36; // int32
constexpr size_t Angle = 40;            // double
constexpr size_t Scale = 48;            // double
constexpr size_t PatternFile = 56;      // char[132]
constexpr size_t PatternFileField = 132;
constexpr size_t BitmapPattern = 188;   // int32
constexpr size_t Offset = 192;          // double
} // namespace HatchField

namespace LoadField {
constexpr size_t PointG = 0;    // doubles
constexpr size_t PointQ = 8;
constexpr size_t LineG = 16;
constexpr size_t LineQ = 24;
constexpr size_t Colour = 36;   // int32
constexpr size_t Disp = 47;     // byte
constexpr size_t Size = 48;
} // namespace LoadField

namespace FootingField {
constexpr size_t Colour = 4;             // int32
constexpr size_t NameFont = 12;          // LOGFONT
constexpr size_t NameHeight = 72;        // double
constexpr size_t NameColour = 84;        // int32
constexpr size_t SizeFont = 92;          // LOGFONT
constexpr size_t SizeHeight = 152;       // double
constexpr size_t SizeColour = 164;       // int32
constexpr size_t Width = 168;            // doubles
constexpr size_t Height = 176;
constexpr size_t EccentricityX = 184;
constexpr size_t EccentricityY = 192;
constexpr size_t NameOffsetX = 200;
constexpr size_t NameOffsetY = 208;
constexpr size_t SizeOffsetX = 216;
constexpr size_t SizeOffsetY = 224;
constexpr size_t LineColour = 236;       // int32s
constexpr size_t InnerColour = 244;
constexpr size_t DrawInner = 255;        // byte
constexpr size_t InnerOffset = 256;      // doubles
constexpr size_t HeightByColumn = 264;
constexpr size_t HeightBySide = 272;
constexpr size_t Elevation = 288;
} // namespace FootingField

namespace DraftingField {
constexpr size_t TextFont = 4;                 // LOGFONT: the font of new texts
constexpr size_t TextHeight = 64;              // double: their letter height
constexpr size_t TrueTypeFilled = 79;          // byte: TrueType texts printed filled
constexpr size_t PasteTakesCoordinates = 87;   // byte
constexpr size_t JointRadius = 92;             // int32, pixels
constexpr size_t JointColour = 100;            // int32
constexpr size_t JointLock = 111;              // byte, of new windows
constexpr size_t JointSnapFactor = 112;        // double
constexpr size_t DrawColumnAxes = 127;         // byte
constexpr size_t ColumnAxisColour = 132;       // int32
constexpr size_t BackgroundColour = 140;       // int32
constexpr size_t SelectionColour = 148;        // int32
constexpr size_t GridColour = 156;             // int32
constexpr size_t AxisBorderColour = 164;       // int32
constexpr size_t PickDistance = 172;           // int32, pixels
constexpr size_t DraftColour = 180;            // int32: new lines, arcs, circles, curves, texts
constexpr size_t DraftLineType = 184;          // text: their line type
constexpr size_t DraftLineTypeSize = 27;
constexpr size_t DraftThirdValue = 220;        // int32 stored with their colour and line type
constexpr size_t FastDrawing = 231;            // byte
constexpr size_t ConvertTurkish = 239;         // byte: convert characters when reading texts
constexpr size_t TextLineSpacing = 240;        // double: the gap between the lines of new texts
constexpr size_t DxfObjectsAsBlocks = 311;     // byte
constexpr size_t DxfTextOutlines = 319;        // byte
constexpr size_t ChamferDistance1 = 352;       // doubles: CHAMFER's cut on the first line, the second
constexpr size_t ChamferDistance2 = 360;
constexpr size_t FilletRadius = 368;           // double: FILLET's arc radius
constexpr size_t GridShown = 399;              // bytes: the flags of new windows
constexpr size_t GridLock = 407;
constexpr size_t ContourShown = 415;
constexpr size_t AxisBorderShown = 423;
constexpr size_t JointsShown = 431;
constexpr size_t Ortho = 439;
constexpr size_t GridSpacingX = 440;           // double
constexpr size_t GridSpacingY = 448;           // double
constexpr size_t LimitMinX = 456;              // doubles: the drawing limits
constexpr size_t LimitMinY = 464;
constexpr size_t LimitMaxX = 472;
constexpr size_t LimitMaxY = 480;
} // namespace DraftingField

namespace DimensionField {
constexpr size_t Font = 4;                // LOGFONT: the value texts
constexpr size_t TextColour = 68;         // int32
constexpr size_t LineColour = 76;         // int32
constexpr size_t MarkColour = 84;         // int32
constexpr size_t TextHeight = 88;         // doubles
constexpr size_t TickSize = 96;
constexpr size_t ObjectGap = 104;
constexpr size_t LineOvershoot = 112;
constexpr size_t ExtensionOvershoot = 120;
constexpr size_t TextPosition = 132;      // int32: 1 above, 2 centred, 3 below
constexpr size_t ExtensionStyle = 140;    // int32: 0 none .. 3 towards the object
constexpr size_t EndMark = 148;           // int32
constexpr size_t Digits = 156;            // int32
constexpr size_t DetailOn = 167;          // bytes: the chains drawn
constexpr size_t AxisOn = 175;
constexpr size_t WallTotalOn = 183;
constexpr size_t TotalOn = 191;
constexpr size_t OffsetPlacement = 199;
constexpr size_t ConsiderColumns = 207;
constexpr size_t ConsiderPlasters = 215;
constexpr size_t OffsetDistance = 216;    // doubles
constexpr size_t ChainSpacing = 224;
constexpr size_t TextOffset = 232;
constexpr size_t TextGapMm = 240;         // double, in millimetres
constexpr size_t InCentimetres = 255;     // byte
} // namespace DimensionField

namespace StairField {
constexpr size_t TemplatePath = 0;           // text
constexpr size_t TemplatePathSize = 1024;
constexpr size_t HandrailProfile = 1024;     // text: profile file names
constexpr size_t BalusterProfile = 1120;
constexpr size_t ProfileSize = 96;
constexpr size_t Textures = 1216;            // 4 texts: body, finish, handrail, baluster
constexpr size_t TextureSize = 32;
constexpr size_t LineTypes = 1344;           // 10 texts
constexpr size_t LineTypeSize = 48;
constexpr size_t Colours = 1828;             // 6 int32, 8 bytes apart
constexpr size_t ColourStep = 8;
constexpr size_t ConstructionMethod = 1876;  // int32
constexpr size_t D1 = 1880;                  // doubles
constexpr size_t D2 = 1888;
constexpr size_t D3 = 1896;
constexpr size_t Thickness = 1904;
constexpr size_t LK1 = 1912;
constexpr size_t LK2 = 1920;
constexpr size_t RailingSurfaces = 1932;     // int32
constexpr size_t Elevation = 1936;           // double
constexpr size_t StepNumberLimit = 1948;     // int32
constexpr size_t DrawSectionLine = 1959;     // byte
} // namespace StairField

namespace ViewField {
constexpr size_t ScaleToPaper = 7;     // byte: fit the plotted area to the paper
constexpr size_t PageHeight = 12;      // int32: page height in printer pixels
constexpr size_t ScaleValues = 16;     // doubles at 16, 24, 48, 56, 64, 72: world/screen conversion
constexpr size_t PageOffsetX = 16;     // doubles: page offsets in printer pixels
constexpr size_t PageOffsetY = 24;
constexpr size_t OriginMmX = 32;       // doubles: origin on the paper in millimetres
constexpr size_t OriginMmY = 40;
constexpr size_t OriginPixelsX = 48;   // doubles: the origin in printer pixels
constexpr size_t OriginPixelsY = 56;
constexpr size_t PixelsPerUnitX = 64;  // doubles: printer pixels per drawing unit
constexpr size_t PixelsPerUnitY = 72;
constexpr size_t Scale = 80;           // double: N of 1 : N; the fitted factor after fitting
constexpr size_t Area = 92;            // int32: 0 screen, 1 extents, 2 limits, 3 plot window
constexpr size_t PlotWindow = 96;      // 4 doubles: first corner x, y, second corner x, y
} // namespace ViewField

namespace ExtraField {
constexpr size_t WallLikeColumnRatio = 1000;   // int32, block offset (EXTRA_RECORD_F + 144)
constexpr size_t SlabUnitWeight = 1528;        // double, block offset (EXTRA_RECORD_I + 152)
} // namespace ExtraField

class CSettings : public CRawBlock<11664> {
public:
    // Every record with its defaults; bytes that no default sets are zero.
    CSettings();

    static const SETTINGS_RECORD_INFO& Info(SettingsRecord record);
    CRawRecord Record(SettingsRecord record);
    const CRawRecord Record(SettingsRecord record) const;
    // Sets one record back to its defaults (the other bytes of the record become zero).
    void InitRecord(SettingsRecord record);
    // False when a size that new objects take from the block is not finite or lies beyond
    // the model limit: the object would be drawn from it and its file refused when reopened.
    bool SizesInRange() const;
    // Writes the block with every integer held in its range (see SettingsRanges.h).
    void Write(ZEL_FILE& file) const;
};

class CSettingsExtra : public CRawBlock<2048> {
public:
    CSettingsExtra();

    static const SETTINGS_RECORD_INFO& Info(SettingsExtraRecord record);
    CRawRecord Record(SettingsExtraRecord record);
    const CRawRecord Record(SettingsExtraRecord record) const;
    void InitRecord(SettingsExtraRecord record);
};

class GENERAL_OPTIONS : public CRawBlock<16> {
public:
    static constexpr size_t RememberSheetPage = 0;   // byte
    static constexpr size_t OpenLastProject = 1;     // byte
    static constexpr size_t OpenPreview = 2;         // byte
    static constexpr size_t MakeBackup = 3;          // byte: ".bak" copy when saving a project
    static constexpr size_t Autosave = 4;            // byte
    static constexpr size_t AutosaveMinutes = 8;     // int32
    static constexpr size_t RightButtonMenu = 12;    // byte

    GENERAL_OPTIONS();
};

// The program's blocks, made with their defaults on first use and kept to the end.
CSettings& TheSettings();
CSettingsExtra& TheSettingsExtra();
GENERAL_OPTIONS& TheGeneralOptions();

// The settings reset: asks message 24080 (Yes/No); on Yes sets all three blocks back to
// their defaults and returns true (the caller marks the project).
bool RunSettingsReset();

// One default of a record, as the record's defaults list gives it (for checks and tests).
struct SETTINGS_DEFAULT_FIELD {
    size_t offset;   // in the record
    size_t size;     // bytes the field takes
    char kind;       // 'd' double, 'i' int32, 'b' byte, 'f' font, 't' text
    double number;   // value of a number field
    std::string text;
};
std::vector<SETTINGS_DEFAULT_FIELD> SettingsDefaultFields(SettingsRecord record);
