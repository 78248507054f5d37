#pragma once
// CDoorWindowType: a door or window type read from a ".DIO" file (or from a door record of a
// project file): design size, description, parameters, materials and definition elements.
// Build generates its faces, 3D lines and plan lines at a placed size; the type keeps them
// until the depth changes or something marks it for regeneration.
//
// Reading is all or nothing: a count or length the data cannot hold, a string longer than
// its field, an unknown element kind, a description record whose length disagrees with the
// stored length, or vertex groups nested too deep damage the stream, and the type is not
// taken (a file load marks the type as failed and keeps nothing).

#include "architecture/DioElement.h"
#include "architecture/DioRecords.h"
#include "architecture/VertexGroup.h"
#include "geometry/Records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;

// A generated 3D line and its colour index.
struct DIO_LINE3D {
    SEGMENT3D segment;
    int32_t colour = 0;
};

class CDoorWindowType {
public:
    static constexpr const char* kHeader = "ZELDIO FILE 1.0 SUBVER 39";

    // An empty type: no parameters, materials or elements, default reserved values.
    CDoorWindowType();
    ~CDoorWindowType();
    CDoorWindowType(const CDoorWindowType&) = delete;
    CDoorWindowType& operator=(const CDoorWindowType&) = delete;

    // The type in the ".DIO" file at the path. A file that cannot be opened or whose header
    // does not match (reported by the stream), or whose body is damaged (reported here),
    // gives a type with IsLoadFailed() and nothing else in it.
    static std::unique_ptr<CDoorWindowType> Load(const std::string& path);
    // A body at the stream's position (a door record). Null when the body is damaged; the
    // stream is then damaged and the caller reports it.
    static std::unique_ptr<CDoorWindowType> ReadFromStream(ZEL_FILE& file);
    // Replaces the stored part of this type by the body at the stream's position; on damaged
    // data returns false with the stream damaged and the type emptied.
    bool ReadBody(ZEL_FILE& file);
    // The body at the stream's position (after the header of a ".DIO" file, or inside a door
    // record). Throws the stream when a write falls short.
    void Write(ZEL_FILE& file) const;
    // Writes the header and the body to the path; false when the file could not be written.
    bool Save(const std::string& path) const;
    // A deep copy of everything stored; no generated geometry (the copy regenerates).
    std::unique_ptr<CDoorWindowType> Copy() const;
    // Releases everything the type holds (the destructor does the same).
    void Free();

    bool IsLoadFailed() const { return m_loadFailed; }

    // ---- stored values ----
    double GetDesignWidth() const { return m_designWidth; }
    double GetDesignHeight() const { return m_designHeight; }
    double GetDesignDepth() const { return m_designDepth; }
    void SetDesignSize(double width, double height, double depth);
    double GetPlacedWidth() const { return m_placedWidth; }
    double GetPlacedHeight() const { return m_placedHeight; }
    double GetPlacedDepth() const { return m_placedDepth; }
    bool GetSectionIn3D() const { return m_sectionIn3D != 0; }
    void SetSectionIn3D(bool on) { m_sectionIn3D = on ? 1 : 0; }
    bool GetPlasterReturns() const { return m_plasterReturns != 0; }
    void SetPlasterReturns(bool on) { m_plasterReturns = on ? 1 : 0; }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }
    // Values kept for the format: stored, copied and written back, read by nothing.
    struct RESERVED {
        std::array<int32_t, 10> valuesA{};
        double doubleA = 0.6;
        std::array<int32_t, 3> valuesB{};
        double doubleB = 0.5;
        int32_t valueC = 0;
        int32_t valueD = 0;
        std::array<uint8_t, 3> bytes{};
        bool operator==(const RESERVED&) const = default;
    };
    const RESERVED& Reserved() const { return m_reserved; }
    RESERVED& Reserved() { return m_reserved; }

    std::vector<std::unique_ptr<CDioParameter>>& Parameters() { return m_parameters; }
    const std::vector<std::unique_ptr<CDioParameter>>& Parameters() const { return m_parameters; }
    std::vector<std::unique_ptr<CDioMaterial>>& Materials() { return m_materials; }
    const std::vector<std::unique_ptr<CDioMaterial>>& Materials() const { return m_materials; }
    std::vector<std::unique_ptr<CDioElement>>& Elements() { return m_elements; }
    const std::vector<std::unique_ptr<CDioElement>>& Elements() const { return m_elements; }
    // Appends an element and gives it this type as owner; returns it.
    CDioElement* AddElement(std::unique_ptr<CDioElement> element);

    // Placed size over design size per axis; 1 for an axis whose design size is 1e-7 or
    // less, so that a damaged type cannot divide by zero.
    double GetScaleX() const;
    double GetScaleY() const;
    double GetScaleZ() const;

    CDioParameter* FindParameter(int32_t id) const;
    // Exact, case-sensitive.
    CDioParameter* FindParameterByName(const std::string& name) const;
    CDioElement* FindElement(int32_t id) const;
    // The first material with the id; else the default material when useDefault is set.
    const CDioMaterial* FindMaterial(int32_t id, bool useDefault) const;
    const CDioMaterial& GetDefaultMaterial() const { return m_defaultMaterial; }

    // ---- generation ----
    // Regenerates when marked or when the depth differs from the last build's.
    void Build(double width, double height, double depth);
    // Frees the faces and the 3D lines (the plan lines stay until the next build).
    void FreeGeometry();
    bool NeedsRegeneration() const { return m_regenerate; }
    void SetRegenerate() { m_regenerate = true; }
    bool HasGeometry() const { return m_hasGeometry; }
    const std::vector<std::unique_ptr<CVertexGroup>>& GetFaces() const { return m_faces; }
    const std::vector<DIO_LINE3D>& GetLines3D() const { return m_lines3D; }
    const std::vector<TAGGED_SEGMENT2D>& GetPlanLines() const { return m_planLines; }
    // One group per kind-6 element: its outline with x and z scaled to the placed size.
    std::vector<std::unique_ptr<CVertexGroup>> GetOpeningOutlines() const;
    // Boxes of the generated lines (and 3D faces); inverted when there are none.
    void GetPlanExtents(BOX2D& box) const;
    void GetExtents3D(BOX3D& box) const;

    // The style the elements generate with.
    void SetColour(int32_t colour) { m_colour = colour; }
    void SetTexture(const char* name) { m_texture = name ? name : ""; }
    int32_t GetColour() const { return m_colour; }
    // Gives the group the current style and appends a copy of it to the faces (with the edge
    // visibility of the element being applied); a group without points is ignored.
    void AddFaceGroup(CVertexGroup& group);
    void AddEdge(const POINT3D& p, const POINT3D& q);
    void AddGroupSeparator();

    // State of the element being applied (CDioElement::ApplyWithStyle).
    struct GENERATION_STATE {
        bool planLines = true;
        bool lines3D = true;
        uint8_t sectionFlag = 1;
        uint8_t materialFlag = 0;
        int32_t groupNumber = 0;
        std::vector<int32_t> hiddenEdges;   // sorted
        int32_t edgeCounter = 0;
        bool edgeMode = false;
    };
    GENERATION_STATE& Generation() { return m_state; }

private:
    void ResetGenerated();

    bool m_loadFailed = false;
    double m_placedWidth = 0.0;
    double m_placedHeight = 0.0;
    double m_placedDepth = 0.0;
    bool m_regenerate = true;
    uint8_t m_sectionIn3D = 0;
    double m_designDepth = 0.0;
    double m_designWidth = 0.0;
    double m_designHeight = 0.0;
    RESERVED m_reserved;
    uint8_t m_plasterReturns = 0;
    std::string m_description;
    std::vector<std::unique_ptr<CDioParameter>> m_parameters;
    std::vector<std::unique_ptr<CDioMaterial>> m_materials;
    std::vector<std::unique_ptr<CDioElement>> m_elements;
    CDioMaterial m_defaultMaterial{"default", 1, ""};

    bool m_hasGeometry = false;
    std::vector<DIO_LINE3D> m_lines3D;
    std::vector<std::unique_ptr<CVertexGroup>> m_faces;
    std::vector<TAGGED_SEGMENT2D> m_planLines;
    GENERATION_STATE m_state;
    int32_t m_colour = 1;
    std::string m_texture;
};
