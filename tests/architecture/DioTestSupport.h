/*
 * Turns door/window types into bytes and back for the tests. A body is obtained by saving a type
 * to a temporary file and cutting off its header; for reading, the same header is put in front of
 * a body again and the bytes go through a memory stream into ReadFromStream. Tests can therefore
 * alter a body freely and still reach the code that reads it. Types are built by adding elements
 * one at a time: the type owns them, and the caller fills in the remaining fields through the
 * reference it gets back.
 */
#pragma once
// Helpers of the door/window type tests: bodies written and read in memory, the shipped type
// names, and a type that holds one element of every kind.

#include "architecture/DioElementKind11.h"
#include "architecture/DioLineElements.h"
#include "architecture/DioMeshElement.h"
#include "architecture/DioPanelElement.h"
#include "architecture/DioPassiveElements.h"
#include "architecture/DioSweepElement.h"
#include "architecture/DoorWindowType.h"
#include "model/ZelFile.h"

#include "support/TestEnvironment.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline const std::vector<std::string>& ShippedTypeNames()
{
    // Each name carries its folder, since the same file name occurs under both, and its case must
    // match the files where the file system tells case apart.
    static const std::vector<std::string> names = {"KAPI/TEKKANAT.DIO",    "KAPI/CIFTKANAT.DIO",
                                                   "KAPI/BOSLUK.DIO",      "PENCERE/TEKKANAT.DIO",
                                                   "PENCERE/CIFTKANAT.DIO", "PENCERE/SABIT.DIO"};
    return names;
}

inline std::string ShippedTypePath(const std::string& name) { return SourceDir() + "/data/DIO/" + name; }

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    // Binary mode and stream buffer iterators keep every byte; formatted reading would skip those
    // that look like white space. A file that can't be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline constexpr size_t kDioHeaderSize = 26;

// The whole ".DIO" file the type saves.
inline std::vector<uint8_t> SavedFile(const CDoorWindowType& type)
{
    CTempDir dir;
    const std::string path = dir.File("t.dio");
    // A failed save shows up as an empty result, not as a test failure at this point.
    if (!type.Save(path))
        return {};
    return ReadFileBytes(path);
}

// The body the type writes (its file without the header).
inline std::vector<uint8_t> WrittenTypeBody(const CDoorWindowType& type)
{
    std::vector<uint8_t> file = SavedFile(type);
    // Anything shorter than the header is handed back as it is, because begin() + 26 would lie
    // past its end.
    return file.size() < kDioHeaderSize ? file : std::vector<uint8_t>(file.begin() + kDioHeaderSize, file.end());
}

inline std::vector<uint8_t> WithDioHeader(const std::vector<uint8_t>& body)
{
    // The header is taken from the type's own constant, so an error on reading comes from the
    // body.
    std::vector<uint8_t> bytes(CDoorWindowType::kHeader, CDoorWindowType::kHeader + kDioHeaderSize);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A read stream positioned on the body.
inline ZEL_FILE DioReaderOver(const std::vector<uint8_t>& body)
{
    return ZEL_FILE(WithDioHeader(body), CDoorWindowType::kHeader);
}

// The stream and its error state end with this call. A test that needs the error has to keep its
// own stream from DioReaderOver, as a damaged body shows here only as a null pointer.
inline std::unique_ptr<CDoorWindowType> TypeFromBody(const std::vector<uint8_t>& body)
{
    ZEL_FILE file = DioReaderOver(body);
    return CDoorWindowType::ReadFromStream(file);
}

// Sets the id and points before handing the element over to the type. The reference stays usable
// only while the type holds the element. T must be the element's real class, as the cast back is
// unchecked.
template <class T>
T& AddTestElement(CDoorWindowType& type, int32_t id, std::vector<POINT3D> points)
{
    auto element = std::make_unique<T>(&type);
    element->SetElementId(id);
    element->AddPoints(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        element->SetPoint(int(i), points[i]);
    return static_cast<T&>(*type.AddElement(std::move(element)));
}

// A small type with every stored field set and one element of each of the eleven kinds.
inline std::unique_ptr<CDoorWindowType> MakeEveryKindType()
{
    // The type lives on the heap because its elements are constructed with its address, which must
    // not change when it is returned.
    auto type = std::make_unique<CDoorWindowType>();
    type->SetDesignSize(1.0, 2.0, 0.2);
    type->SetDescription("Her türden öğe");
    type->SetSectionIn3D(true);
    type->SetPlasterReturns(true);
    auto& r = type->Reserved();
    // The values all differ, so a field lost or stored in the wrong place shows up in a
    // comparison.
    for (int i = 0; i < 10; ++i)
        r.valuesA[size_t(i)] = 100 + i;
    r.doubleA = 0.25;
    r.valuesB = {7, 8, 9};
    r.valueC = -3;
    r.valueD = 44;
    r.bytes = {1, 2, 3};
    r.doubleB = 0.75;
    auto parameter = std::make_unique<CDioParameter>();
    parameter->name = "ACI";
    parameter->id = 5;
    parameter->value = 30.0;
    parameter->flagB = 1;
    type->Parameters().push_back(std::move(parameter));
    auto material = std::make_unique<CDioMaterial>("CAM", 151, "cam.bmp");
    material->id = 2;
    material->materialFlag = 1;
    type->Materials().push_back(std::move(material));

    auto& panel = AddTestElement<CDioPanelElement>(*type, 1, {{0.1, 0, 0}, {0.9, 0, 1.9}});
    panel.SetName("KANAT");
    panel.SetMaterialId(2);
    panel.outline = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    panel.edgeFlags = {1, 1, 1, 1};
    panel.profile.points = {{-0.02, 0}, {0.02, 0}, {0.02, -0.05}, {-0.02, -0.05}};
    panel.profile.firstName = "P";
    panel.profile.secondName = "Q";
    panel.profile.value = 0.05;
    panel.hinge.Set(0.1, 0, 0, 0.1, 0, 1.9);
    panel.openingAngle.mode = CDioValue::MODE_PARAMETER;
    panel.openingAngle.parameterId = 5;
    panel.thickness.constant = 0.02;
    panel.reserved = 9;
    panel.SubElementIds().push_back(10);
    auto& kind2 = AddTestElement<CDioElementKind2>(*type, 2, {});
    kind2.valueA = 11;
    kind2.valueB = -12;
    AddTestElement<CDioPolylineElement>(*type, 3, {{0, 0, 0}, {1, 0, 0}, {1, 0.2, 0}});
    auto& mesh = AddTestElement<CDioMeshElement>(*type, 4, {});
    auto tree = std::make_unique<CVertexGroup>();
    // Sizes the visibility bytes together with the points. The assignment that follows replaces
    // only the points, so it must supply exactly three.
    tree->AddPoints(3);
    tree->points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    tree->colour = 7;
    auto hole = std::make_unique<CVertexGroup>();
    hole->AddPoints(3);
    hole->points = {{0.5, 0, 0.1}, {0.6, 0, 0.1}, {0.6, 0, 0.2}};
    hole->visible[1] = 0;
    tree->AddChild(std::move(hole));
    mesh.trees.push_back(std::move(tree));
    mesh.depthScaling = CDioMeshElement::DEPTH_BY_WIDTH;
    mesh.sectionFlag = 0;
    mesh.HiddenEdges() = {0, 2};
    auto& sweep = AddTestElement<CDioSweepElement>(*type, 5, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    sweep.profile.points = {{-0.01, -0.01}, {0.01, -0.01}, {0.01, 0.01}};
    AddTestElement<CDioElementKind6>(*type, 6, {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2}});
    auto& arc = AddTestElement<CDioArcElement>(*type, 7, {{0.1, 0, 0}, {0.9, 0, 0}});
    arc.swingLeft = 1;
    arc.openingAngle = 75.0;
    auto& line = AddTestElement<CDioLineElement>(*type, 8, {{0, 0, 0}, {1, 0, 0}});
    line.onFront = 1;
    line.SetFlag(CDioElement::FLAG_SECTION_CUT, true);
    line.ReferenceIds().push_back(1);
    auto& circle = AddTestElement<CDioCircleElement>(*type, 9, {{0.5, 0, 1}});
    circle.radius = 0.1;
    circle.segments = 12;
    AddTestElement<CDioHoleElement>(*type, 10, {{0.2, 0, 0.2}, {0.4, 0, 0.2}, {0.4, 0, 0.4}, {0.2, 0, 0.4}});
    auto& bar = AddTestElement<CDioElementKind11>(*type, 11, {{0, 0, 1}, {1, 0, 1}});
    // Four different numbers, so two of these fields swapped between writing and reading would be
    // noticed.
    bar.valueA = 0.05;
    bar.valueB = 0.03;
    bar.valueC = 0.01;
    bar.valueD = 0.02;
    return type;
}
