#pragma once
// Helpers of the stair tests: definitions read from template text in memory, the boxes shown
// meanwhile, and the binary form as bytes.

#include "model/ZelFile.h"
#include "platform/ScriptedModalDriver.h"
#include "stair/StairDefinition.h"
#include "stair/UstairFile.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline constexpr char kStairTestHeader[] = "STAIR TEST";

// The texts of the boxes the driver showed.
inline std::vector<std::string> BoxTexts(const CScriptedModalDriver& driver)
{
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes())
        texts.push_back(box.text);
    return texts;
}

// A definition read from the template text, with the boxes shown while reading.
struct READ_TEMPLATE {
    std::unique_ptr<CStairDefinition> definition = std::make_unique<CStairDefinition>();
    std::vector<std::string> boxes;
};

inline READ_TEMPLATE ReadTemplateText(const std::string& text)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    READ_TEMPLATE result;
    USTAIR_FILE reader(text);
    result.definition->ReadText(reader);
    result.boxes = BoxTexts(driver);
    return result;
}

// The bytes WriteBinary produces (after the stream's header).
inline std::vector<uint8_t> BinaryBytes(const CStairDefinition& definition)
{
    static CTempDir dir;   // one folder for the whole run: damaged-input loops write many
    const std::string path = dir.File("stair.bin");
    {
        ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kStairTestHeader, false);
        definition.WriteBinary(file);
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::vector<uint8_t>(all.begin() + sizeof kStairTestHeader, all.end());
}

// A read stream over the bytes (the header put in front).
inline std::unique_ptr<ZEL_FILE> BinaryReader(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes(kStairTestHeader, kStairTestHeader + sizeof kStairTestHeader);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return std::make_unique<ZEL_FILE>(std::move(bytes), kStairTestHeader);
}

// The bytes a writer puts into a stream (after the stream's header).
template <typename Writer>
std::vector<uint8_t> StreamBytes(Writer write)
{
    static CTempDir dir;
    const std::string path = dir.File("record.bin");
    {
        ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kStairTestHeader, false);
        write(file);
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::vector<uint8_t>(all.begin() + sizeof kStairTestHeader, all.end());
}

// A straight flight of width 1 and going 4.5 with every kind of record: contours on both sides
// (INSIDE) and across the start, a line of travel up the middle, a railing on each side and
// one landing at the top.
inline constexpr char kStraightFlightTemplate[] = R"(TREADWRIGHT
1
@VARIABLE
NAME=W
DEFINITION=Width
DEFAULT=1
@VARIABLE
NAME=H
DEFINITION=Story height
DEFAULT=3
@PRIMARY_NODE
NAME=P1
X=0
Y=0
@PRIMARY_NODE
NAME=P2
X=W
Y=0
@PRIMARY_NODE
NAME=P3
X=W
Y=4.5
@PRIMARY_NODE
NAME=P4
X=0
Y=4.5
@PRIMARY_NODE
NAME=P5
X=W
Y=5.5
@PRIMARY_NODE
NAME=P6
X=0
Y=5.5
@SECONDARY_NODE
NAME=S1
METHOD=FREE | W/2 | 0
DX=0
DY=0
@SECONDARY_NODE
NAME=S2
METHOD=FREE | W/2 | 4.5
DX=0
DY=0
@SECONDARY_NODE
NAME=S3
METHOD=FREE | 0.05 | 0
DX=0
DY=0
@SECONDARY_NODE
NAME=S4
METHOD=FREE | 0.05 | 4.5
DX=0
DY=0
@CONTOUR
NAME=LEFT
DRAW=1
BREAK=2
INSIDE=1
LINECOUNT=1
LINE=P1,P4 | LINEAR
@CONTOUR
NAME=RIGHT
DRAW=1
BREAK=2
INSIDE=1
LINECOUNT=1
LINE=P2,P3 | LINEAR
@CONTOUR
NAME=START
DRAW=1
BREAK=0
INSIDE=0
LINECOUNT=1
LINE=P1,P2 | LINEAR
@CONTOUR
NAME=TOP
DRAW=2
BREAK=1
INSIDE=0
LINECOUNT=3
LINE=P4,P3 | LINEAR
LINE=P3,P5 | LINEAR
LINE=P5,P6,P4 | NURBS | 2 | 8
@LOT
NAME=WALK
LINECOUNT=1
LINE=S1,S2 | LINEAR
BEGIN=1 | 0.1
END=1 | 0.15
@RAILING
NAME=RAIL
LINECOUNT=1
LINE=S3,S4 | LINEAR | 6
THICKNESS=0.05
HEIGHT=0.9
PREV=
NEXT=
@AREA
NAME=FLIGHT
TYPE=STAIR_AREA
CONTOURS=START,LEFT,RIGHT
LOTS=WALK
HASBREAK=1
BREAK_RATIO=0.5
BREAK_ANGLE=30
BREAK_DELTA=0.05
BREAK_EXTENSION=0.1
BREAK_DRAW_ARROW=1
TOPTREAD=0 | 1
FIRST_RISER_OPT=0 | 1
LAST_RISER_OPT=0 | 0
DRAW_FIRST_RISER=1
DRAW_LAST_RISER=0
TOTALRISE=H
ELEVATION=0
RISERCOUNT=0
RISE=0
TREAD=0.3
SKEWBEGIN=0
SKEWEND=0
SKEWMETHOD=CONSTANT
MINTREAD=0
RAILINGS=RAIL
PREV=
NEXT=TOPLANDING
RT_ANGLE=LOCAL | 90
RT_OFFSET=0.1|-0.2
RT_LOC=RIGHT
RT_FONT="Times New Roman" | 0.2 | 1 | 0 | 1 | 0
THICKNESS=0.15
@AREA
NAME=TOPLANDING
TYPE=LANDING
CONTOURS=TOP
LOTS=NULL
HASBREAK=0
BREAK_RATIO=0
BREAK_ANGLE=0
BREAK_DELTA=0
BREAK_EXTENSION=0
BREAK_DRAW_ARROW=0
TOPTREAD=0 | 0
FIRST_RISER_OPT=0 | 0
LAST_RISER_OPT=0 | 0
DRAW_FIRST_RISER=0
DRAW_LAST_RISER=0
TOTALRISE=0
ELEVATION=H
RISERCOUNT=0
RISE=0
TREAD=0
SKEWBEGIN=0
SKEWEND=0
SKEWMETHOD=LINEAR
MINTREAD=0
RAILINGS=
PREV=FLIGHT
NEXT=
RT_ANGLE=GLOBAL | 0
RT_OFFSET=0|0
RT_LOC=LOT
RT_FONT="Arial" | 0.1 | 0 | 0 | 0 | 0
THICKNESS=0.2
)";
