// DXF export: the text of the sections, the entity rules, failures, and the file read back
// by an independent reader.

#include "ViewTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Curve.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "drafting/Text.h"
#include "model/TextItem.h"
#include "model/LayerTable.h"
#include "model/LineType.h"
#include "model/Settings.h"
#include "utilities/FileRoutines.h"
#include "platform/ScriptedModalDriver.h"
#include "support/RecordingOutputDevice.h"
#include "support/TestEnvironment.h"
#include "model/DrawTables.h"
#include "view/DxfDevice.h"
#include "view/DxfExport.h"
#include "view/DxfFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Binary mode keeps the CR LF pairs that the tests check. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at CR LF only, so a bare LF stays visible inside a line. "a\r\nb" gives "a" and "b"; a CR
// LF at the very end adds no empty line, and a last line without one is kept.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The lines of a section after its head, up to and including its ENDSEC.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& name)
{
    // A section opens with four lines: "  0", "SECTION", a group code that is not compared, and
    // the name. The body starts at the fifth. A missing section, or one without ENDSEC, gives an
    // empty list, which differs from an empty section's two lines.
    for (size_t i = 0; i + 3 < lines.size(); ++i) {
        if (lines[i] == "  0" && lines[i + 1] == "SECTION" && lines[i + 3] == name) {
            std::vector<std::string> body;
            for (size_t j = i + 4; j + 1 < lines.size(); ++j) {
                body.push_back(lines[j]);
                if (lines[j] == "  0" && lines[j + 1] == "ENDSEC") {
                    body.push_back(lines[j + 1]);
                    return body;
                }
            }
        }
    }
    return {};
}

// Spares the tests from spelling out strings. The comparisons are exact, so the padding of the
// group codes counts: "0" opens an entity, "  0" stands before ENDSEC.
std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    return std::vector<std::string>(lines.begin(), lines.end());
}

// Each test gets a fresh temporary folder and a window of its own, so object ids and layers of one
// test do not reach another.
class DxfExportTest : public ::testing::Test {
protected:
    std::string Export(const DXF_OPTIONS& options)
    {
        const std::string path = dir.File("plan.dxf");
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT; after a
        // failed export the text is still read and compared.
        EXPECT_EQ(ExportDxf(wnd, path, options), DXF_WRITTEN);
        return ReadFile(path);
    }
    std::vector<std::string> ExportLines(bool blocks, bool outlines = false)
    {
        return SplitLines(Export({blocks, outlines}));
    }
    // Adds an object that draws one solid line when the window is exported. The coordinates are
    // captured by value because the script runs long after this call has returned.
    CScriptedObject* AddLine(int32_t id, double x1, double y1, double x2, double y2,
                             int32_t colour)
    {
        CScriptedObject* o = CScriptedObject::Add(wnd, id, [=](COutputDevice& d) {
            d.SetPen(colour, 0, 1);
            d.DrawSolidLine(x1, y1, x2, y2);
        });
        // The box has to fit the line: in an export with blocks its lower left corner becomes the
        // insertion point, and the block's lines are written relative to it. The min and max calls
        // allow for ends given in either order.
        BOX2D box;
        box.Set(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        o->SetBox(box);
        return o;
    }
    CTempDir dir;
    CDrawWnd wnd{nullptr, 0, "plan"};
};

} // namespace

TEST_F(DxfExportTest, OneLineWithoutBlocks)
{
    AddLine(17, 0, 0, 1, 0, 1);
    const std::vector<std::string> lines = ExportLines(false);
    // The whole body is compared, so order, padding and number format are fixed too: coordinates
    // have six decimals, while the heights, which a flat line does not have, are a plain 0.0.
    EXPECT_EQ(Section(lines, "ENTITIES"),
              Lines({"0", "LINE", "  8", "Standart", "  6", "CONTINUOUS", " 62", "1", " 10",
                     "0.000000", " 20", "0.000000", " 30", "0.0", " 11", "1.000000", " 21",
                     "0.000000", " 31", "0.0", "  0", "ENDSEC"}));
    EXPECT_EQ(Section(lines, "BLOCKS"), Lines({"  0", "ENDSEC"}));
    ASSERT_GE(lines.size(), 2u);
    // The file ends with its EOF pair; SplitLines adds nothing after the last CR LF.
    EXPECT_EQ(lines[lines.size() - 2], "  0");
    EXPECT_EQ(lines.back(), "EOF");
}

TEST_F(DxfExportTest, OneLineAsBlockAndInsert)
{
    // Placed away from the origin to tell block from insert: the line from (2, 3) to (3, 3) is
    // stored in the block as (0, 0) to (1, 0), and the INSERT carries the (2, 3). The block is
    // named by the object's id, 17.
    AddLine(17, 2, 3, 3, 3, 1);
    const std::vector<std::string> lines = ExportLines(true);
    EXPECT_EQ(Section(lines, "BLOCKS"),
              Lines({"  0", "BLOCK", "2", "17", "3", "17", "8", "0", "70", "2", "10", "0", "20",
                     "0", "30", "0", "0", "LINE", "  8", "Standart", "  6", "CONTINUOUS", " 62",
                     "1", " 10", "0.000000", " 20", "0.000000", " 30", "0.0", " 11", "1.000000",
                     " 21", "0.000000", " 31", "0.0", "  0", "ENDBLK", "  0", "ENDSEC"}));
    EXPECT_EQ(Section(lines, "ENTITIES"),
              Lines({"0", "INSERT", "  8", "0", "  2", "17", " 10", "2.000000", " 20",
                     "3.000000", " 30", "0", "  0", "ENDSEC"}));
}

// Objects are written in set order, the ones the working mode leaves out skipped, however
// many there are (fewer or more than the export fetches ahead), with and without blocks.
TEST_F(DxfExportTest, ObjectsFollowTheSetOrder)
{
    // A window for each count, since objects left from the round before would spoil the order. A
    // count of 0 must still give a file with empty sections.
    for (const int count : {0, 1, 7, 8, 9, 23}) {
        CDrawWnd window(nullptr, 0, "plan");
        for (int i = 0; i < count; ++i) {
            // Ids far apart in key order, so that set order is not the order of adding.
            const int32_t id = 3000 - 337 * i;
            CScriptedObject* o = CScriptedObject::Add(window, id, [id](COutputDevice& d) {
                d.SetPen(1, 0, 1);
                // The id is also the line's x, so the written coordinate tells which object an
                // entity came from.
                d.DrawSolidLine(id, 0, id, 1);
            });
            BOX2D box;
            box.Set(id, 0, id, 1);
            o->SetBox(box);
            // Leaves out the third object of every four, that is i = 2, 6, 10 and so on.
            if (i % 4 == 2)
                o->SetExcludedMode(CDxfDevice::ExcludedWorkingMode());
        }
        std::vector<std::string> expected;
        // The expected order is read from the set itself and not worked out from the ids, so the
        // test does not depend on how the set sorts its keys.
        for (CDrawObject* o : window.GetObjects())
            if (o->GetExcludedMode() != CDxfDevice::ExcludedWorkingMode())
                expected.push_back(std::to_string(o->GetId()));
        // Makes sure that the skipping took place: of count objects (count + 1) / 4 are left out.
        // For 23 these are i = 2, 6, 10, 14, 18 and 22, six objects, and 17 remain.
        ASSERT_EQ(expected.size(), size_t(count - (count + 1) / 4));

        const std::string path = dir.File("order.dxf");
        ASSERT_EQ(ExportDxf(window, path, {false, false}), DXF_WRITTEN);
        std::vector<std::string> written;
        // The start x stands after each " 10"; cut at the decimal point it is the id again, so
        // "-4414.000000" gives "-4414".
        const std::vector<std::string> entities = Section(SplitLines(ReadFile(path)), "ENTITIES");
        for (size_t i = 0; i + 1 < entities.size(); ++i)
            if (entities[i] == " 10")
                written.push_back(entities[i + 1].substr(0, entities[i + 1].find('.')));
        EXPECT_EQ(written, expected) << count << " objects, no blocks";

        ASSERT_EQ(ExportDxf(window, path, {true, false}), DXF_WRITTEN);
        const std::vector<std::string> lines = SplitLines(ReadFile(path));
        // In a block the name comes two lines after BLOCK. In an INSERT it comes four lines after,
        // since the layer's code and value stand between. Both lists must have the set order, as
        // each insert refers to its block by name.
        std::vector<std::string> blocks, inserts;
        const std::vector<std::string> blockSection = Section(lines, "BLOCKS");
        for (size_t i = 0; i + 2 < blockSection.size(); ++i)
            if (blockSection[i] == "BLOCK" && blockSection[i + 1] == "2")
                blocks.push_back(blockSection[i + 2]);
        const std::vector<std::string> insertSection = Section(lines, "ENTITIES");
        for (size_t i = 0; i + 4 < insertSection.size(); ++i)
            if (insertSection[i] == "INSERT")
                inserts.push_back(insertSection[i + 4]);
        EXPECT_EQ(blocks, expected) << count << " objects, blocks";
        EXPECT_EQ(inserts, expected) << count << " objects, inserts";
    }
}

TEST_F(DxfExportTest, EntityRules)
{
    struct Case {
        const char* what;
        CScriptedObject::Script script;
        std::vector<std::string> expected;  // the entity's lines after "0", its name
    };
    const std::vector<Case> cases = {
        {"colour 500 is written as 7",
         [](COutputDevice& d) {
             // 500 is replaced by 7, yet not every large colour is:
             // EntityHeadsFollowLayerLineTypeAndColour expects 999 and 1000 to be written as they
             // are.
             d.SetPen(500, 0, 1);
             d.DrawCircle(1, 2, 0.5);
         },
         Lines({"CIRCLE", "  8", "Standart", "  6", "CONTINUOUS", " 62", "7", " 10", "1.000000",
                " 20", "2.000000", " 30", "0.0", " 40", "0.500000"})},
        {"the current line type names dashed entities",
         [](COutputDevice& d) {
             d.SetPen(3, 0, 1);
             d.SetLinetype(FindLineType("DASHED"));
             // The end angle of -12.5 is written as given and not turned into 347.5.
             d.DrawArc(0, 0, 2, 10, -12.5);
         },
         Lines({"ARC", "  8", "Standart", "  6", "DASHED", " 62", "3", " 10", "0.000000", " 20",
                "0.000000", " 30", "0.0", " 40", "2.000000", " 50", "10.000000", " 51",
                "-12.500000"})},
        {"a face with dx, dy and its edge mask",
         [](COutputDevice& d) {
             // The offsets are added to x and y but not to the height: corner (1, 1, 2) with 10
             // and 20 becomes (11, 21, 2). The head of a face has no line type, unlike the heads
             // of lines and arcs.
             d.SetPen(2, 0, 1);
             FACE3D face;
             face.corners[0] = {0, 0, 1};
             face.corners[1] = {1, 0, 1};
             face.corners[2] = {1, 1, 2};
             face.corners[3] = {0, 1, 2};
             face.edgeMask = 5;
             d.DrawFace(&face, 10, 20);
         },
         Lines({"3DFACE", "  8", "Standart", " 62", "2", " 10", "10.000000", " 20", "20.000000",
                " 30", "1.000000", " 11", "11.000000", " 21", "20.000000", " 31", "1.000000",
                " 12", "11.000000", " 22", "21.000000", " 32", "2.000000", " 13", "10.000000",
                " 23", "21.000000", " 33", "2.000000", " 70", "5"})},
        {"a line of no length writes nothing, the next one does",
         [](COutputDevice& d) {
             d.SetPen(1, 0, 1);
             // The ends differ by 1e-8, far below the six decimals written. The second line shows
             // that dropping this one does not disturb the output that follows.
             d.DrawSolidLine(5, 5, 5 + 1e-8, 5);
             d.DrawLine(0, 0, 0, 1);
         },
         Lines({"LINE", "  8", "Standart", "  6", "CONTINUOUS", " 62", "1", " 10", "0.000000",
                " 20", "0.000000", " 30", "0.0", " 11", "0.000000", " 21", "1.000000", " 31",
                "0.0"})},
    };
    int id = 1;
    for (const Case& c : cases) {
        // A new window for each case, so the section holds the entities of one script and nothing
        // else.
        CDrawWnd window(nullptr, 0, "plan");
        CScriptedObject::Add(window, id++, c.script);
        const std::string path = dir.File("rule.dxf");
        ASSERT_EQ(ExportDxf(window, path, {false, false}), DXF_WRITTEN);
        std::vector<std::string> body = Section(SplitLines(ReadFile(path)), "ENTITIES");
        // An empty section has two lines. Stopping below three keeps the size from wrapping around
        // when the first line and then two more are taken off.
        ASSERT_GE(body.size(), 3u) << c.what;
        EXPECT_EQ(body.front(), "0") << c.what;
        body.erase(body.begin());
        body.resize(body.size() - 2);  // "  0", "ENDSEC"
        EXPECT_EQ(body, c.expected) << c.what;
    }
}

// Entity heads follow every change of layer, line type and colour between entities, also
// when more pairs of layer and line type alternate than the device keeps ready, and for layer
// names too long to be kept beside the others.
TEST_F(DxfExportTest, EntityHeadsFollowLayerLineTypeAndColour)
{
    // The layer names cover the cases of the name conversion: a plain one, one with Turkish
    // letters, a space and a dot, and one of 120 characters.
    CLayerTable& layers = wnd.GetLayerTable();
    const CLayer* standard = layers.GetFirst();
    const CLayer* turkish = layers.AddLayer("Kiriş Üst.1");
    const CLayer* longName = layers.AddLayer(std::string(120, 'L'));
    const CLayer* other = layers.AddLayer("Aks");
    struct Step {
        const CLayer* layer;
        const char* lineType;   // null: drawn solid
        int32_t colour;
        const char* layerLine;
        const char* lineTypeLine;
        const char* colourLine;
    };
    // The steps hold bare pointers into this string, so it has to outlive them and must not be
    // changed.
    const std::string longLine(120, 'L');
    // The steps change one part of the head at a time or several together, and come back to pairs
    // used before, so a head kept from an earlier step would show. The colours include steps in
    // the number of digits, such as 9 and 10 or 99 and 100, a negative one and the largest int32.
    const std::vector<Step> steps = {
        {standard, "DASHED", 1, "Standart", "DASHED", "1"},
        {standard, nullptr, 1, "Standart", "CONTINUOUS", "1"},
        {turkish, "DASHED", 0, "Kiris_Ust_1", "DASHED", "0"},
        {longName, "HIDDEN", 9, longLine.c_str(), "HIDDEN", "9"},
        {other, "CENTER", 10, "Aks", "CENTER", "10"},
        {other, "DASHED", 99, "Aks", "DASHED", "99"},
        {turkish, nullptr, 100, "Kiris_Ust_1", "CONTINUOUS", "100"},
        {standard, "DASHED", 500, "Standart", "DASHED", "7"},
        {longName, "HIDDEN", 999, longLine.c_str(), "HIDDEN", "999"},
        {longName, nullptr, 1000, longLine.c_str(), "CONTINUOUS", "1000"},
        {other, "CENTER", -1, "Aks", "CENTER", "-1"},
        {standard, "DASHED", 256, "Standart", "DASHED", "256"},
        {turkish, "DASHED", 2147483647, "Kiris_Ust_1", "DASHED", "2147483647"},
    };
    // The script refers to the list of steps instead of copying it, which holds because the export
    // runs inside this test.
    CScriptedObject::Add(wnd, 1, [&steps](COutputDevice& d) {
        double y = 0;
        for (const Step& step : steps) {
            d.SetLayer(step.layer->GetId());
            d.SetPen(step.colour, 0, 1);
            if (step.lineType) {
                d.SetLinetype(FindLineType(step.lineType));
                d.DrawLine(0, y, 1, y);
            } else {
                // A solid line is written as CONTINUOUS whatever line type is current: the second
                // step follows a DASHED one and sets no type itself.
                d.DrawSolidLine(0, y, 1, y);
            }
            y += 1;
        }
    });
    std::vector<std::string> expected;
    // The head is the first eight lines of a LINE: the entity's start and name, then code and
    // value of layer, line type and colour. Coordinates are left to the other tests.
    for (const Step& step : steps)
        for (const char* line : {"0", "LINE", "  8", step.layerLine, "  6", step.lineTypeLine,
                                 " 62", step.colourLine})
            expected.push_back(line);
    std::vector<std::string> heads;
    const std::vector<std::string> body = Section(ExportLines(false), "ENTITIES");
    // i stands on the line before "LINE", so the eight lines from there are the head. The bound
    // keeps the copy inside the body.
    for (size_t i = 0; i + 8 <= body.size(); ++i)
        if (body[i + 1] == "LINE")
            heads.insert(heads.end(), body.begin() + long(i), body.begin() + long(i) + 8);
    EXPECT_EQ(heads, expected);
}

TEST_F(DxfExportTest, TextsAsTextEntitiesAndAsOutlines)
{
    CScriptedObject::Add(wnd, 5, [](COutputDevice& d) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.font.SetFaceName("Symbol");
        item.text = "FÆ";  // F and the byte 198 of the files
        item.colour = 500;
        item.x = 1.0;
        item.y = 2.0;
        item.height = 0.5;
        // The device gets a pointer to the item and could change it while converting; the check
        // after the call makes sure that the position is as it was.
        d.DrawText(&item);
        EXPECT_EQ(item.x, 1.0);  // the item's point stays
    });
    std::vector<std::string> body = Section(ExportLines(false, false), "ENTITIES");
    // The colour rule for 500 holds for texts too, here padded to four places. The string is not
    // written as typed but as %% codes, and the font's name travels in the extended data between
    // the braces.
    const std::vector<std::string> expected = Lines(
        {"0", "TEXT", "  999", "TTT", "  8", "Standart", " 62", "   7", " 10", "1.000000", " 20",
         "2.000000", " 30", "0", " 40", "0.500000", "  1", "%%130%%C", " 50", "0.000000", "  7",
         "TXT", " 1001", "TESSARO", " 1000", "Symbol", " 1002", "{", "1010", "   18", "1020",
         "    0", "1030", "    0", "1011", "    0", "1021", "    0", "1031", "    0", "1012",
         "  162", "1022", "    4", "1032", "    0", "1013", "    6", "1023", "    0", "1033",
         "    0", " 1002", "}", "  0", "ENDSEC"});
    EXPECT_EQ(body, expected);

    // With fonts as outlines the text arrives as lines only, in colour 7: one LINE for every
    // piece of the glyph outlines that the outline routine draws.
    body = Section(ExportLines(false, true), "ENTITIES");
    int lines = 0;
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        // In a section of lines a bare "0" occurs only where an entity starts, because coordinates
        // have decimals and the colour is 7. Seven lines further on stands the colour's value.
        if (body[i] == "0") {
            EXPECT_EQ(body[i + 1], "LINE");
            EXPECT_EQ(body[i + 7], "7");
            ++lines;
        }
    }
    // The same item is drawn once more into a recording device to get the number of pieces. The
    // recorder is a local object, so the window's former device is put back before the test ends.
    CRecordingOutputDevice recorder(&wnd);
    COutputDevice* previous = wnd.SetOutputDevice(&recorder);
    TEXT_ITEM item;
    InitTextItem(item);
    item.font.SetFaceName("Symbol");
    item.text = "FÆ";
    item.colour = 500;
    item.x = 1.0;
    item.y = 2.0;
    item.height = 0.5;
    recorder.DrawTextOutline(&item);
    wnd.SetOutputDevice(previous);
    // Without this check the equality below would also hold if both sides drew nothing.
    EXPECT_GT(recorder.Count("DrawSolidLine"), 10);
    EXPECT_EQ(lines, recorder.Count("DrawSolidLine"));
}

TEST_F(DxfExportTest, EmptyDrawingHasEveryTableAndCrLfLines)
{
    const std::string text = Export({true, true});
    // Every line ends with CR LF and no bare LF or CR is left.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Counts an LF with no CR before it and a CR with no LF after it. A proper pair adds nothing;
    // the reversed pair LF CR would count twice.
    size_t bare = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ++bare;
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            ++bare;
    }
    EXPECT_EQ(bare, 0u);

    const std::vector<std::string> lines = SplitLines(text);
    const std::vector<std::string> header = Section(lines, "HEADER");
    // The checks below read up to index 23, so a shorter header has to stop the test here.
    ASSERT_GE(header.size(), 24u);
    // The code page comes first, so that readers take the texts' bytes as code page 1254.
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 16),
              Lines({"  9", "$DWGCODEPAGE", "  3", "ANSI_1254", "  9", "$GRIDMODE", " 70", "  0",
                     "  9", "$ORTHOMODE", " 70", "  0", "  9", "$SNAPMODE", " 70", "  0"}));
    // $EXTMAX carries the empty-extents sentinel -1.7e200, printed in full as "%f" does.
    EXPECT_EQ(header[17], "$EXTMAX");
    EXPECT_EQ(header[18], " 10");
    // The number has 201 digits before the point and six after it; with the sign and the point
    // this makes 209 characters, which fit the buffer.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", -1.7e200);
    EXPECT_EQ(header[19], expected);
    EXPECT_EQ(header[22], " 30");
    EXPECT_EQ(header[23], "1000");

    const std::vector<std::string> tables = Section(lines, "TABLES");
    // The comparisons add 0 or 1. The unpadded "0" before the name marks a table entry, so the
    // names are not counted where they stand as the names of the tables themselves.
    int ltypes = 0, layers = 0;
    for (size_t i = 0; i + 1 < tables.size(); ++i) {
        ltypes += tables[i] == "0" && tables[i + 1] == "LTYPE";
        layers += tables[i] == "0" && tables[i + 1] == "LAYER";
    }
    EXPECT_EQ(ltypes, 22);
    // Compared with the window's own table, so the number of layers a new drawing starts with may
    // change without touching this test.
    EXPECT_EQ(layers, wnd.GetLayerTable().GetCount());
    EXPECT_EQ(Section(lines, "BLOCKS"), Lines({"  0", "ENDSEC"}));
    EXPECT_EQ(Section(lines, "ENTITIES"), Lines({"  0", "ENDSEC"}));
}

TEST_F(DxfExportTest, FolderThatCannotBeWrittenShowsCannotOpen)
{
    // The driver answers message boxes in place of a user and records them; without it the
    // export's box would wait for a click.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    COutputDevice* before = wnd.GetOutputDevice();
    // The folder "missing" is not created beforehand, so the file cannot be opened.
    EXPECT_EQ(ExportDxf(wnd, dir.File("missing/plan.dxf"), {}), DXF_CANNOT_OPEN);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Dosya Açılamadı.");
    // The export must hand the window its former output device back on the failing path as well.
    EXPECT_EQ(wnd.GetOutputDevice(), before);
}

TEST_F(DxfExportTest, FailedWriteKeepsTheOldFileAndIsReported)
{
    // A drawing formatted in one piece at the end, and one large enough to be formatted on
    // other threads while it is drawn.
    int added = 0;
    for (const int lines : {3000, 60000}) {
        // The counter runs on from the round before, so the second round adds 57000 lines to the
        // 3000 already in the window.
        for (; added < lines; ++added)
            AddLine(added + 1, added, 0, added, 1, 1);
        const std::string path = dir.File("plan.dxf");
        {
            // The stream sits in a block of its own so that the old text is flushed and the file
            // closed before the export starts.
            std::ofstream old(path, std::ios::binary);
            old << "old drawing";
        }
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        // A file-size limit makes the writes fail part way, as a full disk would.
        struct sigaction ignore {}, previous {};
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the export can see.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit limit{}, saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        limit = saved;
        // Only the soft limit is lowered, so that it can be raised again afterwards. 64 KiB is far
        // below the output: 3000 lines at more than 100 bytes each come to over 300 KB.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        const DXF_RESULT result = ExportDxf(wnd, path, {false, false});
        // The limit and the signal apply to the whole process, so both are restored before the
        // checks, whose failure messages may have to be written to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &previous, nullptr);

        EXPECT_EQ(result, DXF_WRITE_FAILED) << lines;
        // Holds only if the export leaves the file at the path alone until the new one is written
        // completely.
        EXPECT_EQ(ReadFile(path), "old drawing") << lines;
        ASSERT_EQ(driver.Boxes().size(), 1u) << lines;
        EXPECT_EQ(driver.Boxes()[0].text, "Dosya " + path + "\nyazılamadı.") << lines;
        // Nothing but the old file is left in the folder.
        int entries = 0;
        // The one entry is the old drawing, so a partly written helper file left in the folder
        // would make it two.
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 1) << lines;
    }
}

TEST_F(DxfExportTest, IndependentReaderReadsAndAuditsTheFile)
{
    // Every kind of entity, on two layers, one of them off, texts both ways, with and without
    // blocks.
    CLayer* off = wnd.GetLayerTable().AddLayer("Kapalı katman");
    // A layer that is off does not keep its objects out of the file: the second object lies on it
    // and its entities are still expected below, with the layer marked as off.
    off->SetOn(false);
    AddLine(1, 0, 0, 4, 3, 1);
    CScriptedObject* shapes = CScriptedObject::Add(wnd, 2, [](COutputDevice& d) {
        d.SetPen(500, 0, 1);
        d.SetLinetype(FindLineType("CENTER"));
        d.DrawLine(0, 0, 10, 0);
        d.DrawCircle(5, 5, 2);
        // Runs from 300 to 60 degrees and so crosses zero, where the end angle is smaller than the
        // start.
        d.DrawArc(5, 5, 3, 300, 60);
        d.SetLinetype(FindLineType("CONTINUOUS"));
        FACE3D face;
        face.corners[1] = {1, 0, 0};
        face.corners[2] = {1, 1, 1};
        face.corners[3] = {0, 1, 1};
        face.edgeMask = 2;
        d.DrawFace(&face, 0, 0);
        TEXT_ITEM item;
        InitTextItem(item);
        item.text = "Kolon Ş-12";
        item.x = 2;
        item.y = 2;
        item.angle = 30;
        item.hAlign = TEXT_ALIGN_CENTRE;
        d.DrawText(&item);
    });
    BOX2D box;
    // The box encloses everything the script draws. Objects that draw themselves through a script
    // have no extents unless the test sets them.
    box.Set(0, 0, 10, 8);
    shapes->SetBox(box);
    shapes->SetLayerId(off->GetId());

    const std::string script = SourceDir() + "/tests/view/read_dxf.py";
    // The default (blocks and glyph outlines) and the other three combinations.
    for (const DXF_OPTIONS options : {DXF_OPTIONS{true, true}, DXF_OPTIONS{false, false},
                                      DXF_OPTIONS{true, false}, DXF_OPTIONS{false, true}}) {
        SCOPED_TRACE(std::string(options.objectsAsBlocks ? "blocks" : "entities") +
                     (options.fontsAsOutlines ? ", outlines" : ", texts"));
        const std::string path = dir.File("read.dxf");
        ASSERT_EQ(ExportDxf(wnd, path, options), DXF_WRITTEN);
        // The script's error output is joined to its normal output, so a crash of the reader shows
        // its message in the test's failure.
        const std::string command = "/usr/bin/python3 " + script + " " + path + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        // pclose() gives the script's exit status. A status other than 0 ends the test here, since
        // the output would then say little about the file.
        const int status = pclose(pipe);
        ASSERT_EQ(status, 0) << output;
        SCOPED_TRACE(output);
        EXPECT_NE(output.find("errors 0\n"), std::string::npos);
        EXPECT_NE(output.find("layer Kapali_katman off\n"), std::string::npos);
        EXPECT_NE(output.find("ltypes 22\n"), std::string::npos);
        // With blocks the section holds one INSERT for each of the two objects. The number of
        // lines in block 2 is left open, because the text adds many lines as outlines and none as
        // a TEXT entity.
        if (options.objectsAsBlocks) {
            EXPECT_NE(output.find("entities INSERT=2\n"), std::string::npos);
            EXPECT_NE(output.find("block 2 3DFACE=1 ARC=1 CIRCLE=1 LINE="), std::string::npos);
        } else if (options.fontsAsOutlines) {
            EXPECT_NE(output.find("entities 3DFACE=1 ARC=1 CIRCLE=1 LINE="), std::string::npos);
            EXPECT_EQ(output.find("TEXT"), std::string::npos);
        } else {
            // Without blocks and outlines the counts are exact: the two lines are that of object 1
            // and the centre line of object 2.
            EXPECT_NE(output.find("entities 3DFACE=1 ARC=1 CIRCLE=1 LINE=2 TEXT=1\n"),
                      std::string::npos);
            EXPECT_NE(output.find("text 'Kolon Ş-12' TESSARO Times New Roman\n"),
                      std::string::npos);
        }
    }
}

namespace {

// Puts a drafting object into its window as a read drawing holds it.
template <class T>
void AddPrimitive(std::unique_ptr<T> object)
{
    // Kept as a bare pointer because release() empties the smart pointer when the set takes the
    // object over. ConnectRestored() follows once the object is in the set.
    T* added = object.get();
    added->GetWindow()->GetObjects().Add(object.release());
    added->ConnectRestored();
}

// The geometry an independent reader finds in the exported file, one line an entity.
std::vector<std::string> ReadBackGeometry(const std::string& path)
{
    // The script prints one line for each entity: its kind, layer and line type, then numbers with
    // four decimals. The tests compare these lines as text.
    const std::string command =
        "/usr/bin/python3 " + SourceDir() + "/tests/view/dxf_geometry.py " + path + " 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // Reported here, with the script's output, so that a failing reader is not mistaken for wrong
    // geometry.
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// The drafting objects themselves, not stand-ins, exported one at a time and read back by an
// independent reader: lines, a dashed line, arcs, circles and a curve, each on its kind's
// layer.
TEST_F(DxfExportTest, RealPrimitivesReadBackAsTheirGeometry)
{
    const LINETYPE* dashed = FindLineType("DASHED");
    // A missing type would leave the dashed line below with a null line type and the failure would
    // show far from its cause.
    ASSERT_NE(dashed, nullptr);
    // No layer is set in these cases. The names Cizgi, Daire and Yay in the expected lines come
    // from the kind of each object.
    const struct {
        const char* what;
        std::function<void(CDrawWnd&)> add;
        std::vector<std::string> expected;   // empty: checked below
    } cases[] = {
        {"line",
         [](CDrawWnd& w) {
             auto line = std::make_unique<CLine>(&w);
             line->SetVertex(0, 1.0, 2.0, 0.0);
             line->SetVertex(1, 4.0, 6.0, 0.0);
             AddPrimitive(std::move(line));
         },
         {"LINE Cizgi CONTINUOUS 1.0000 2.0000 4.0000 6.0000"}},
        {"circle",
         [](CDrawWnd& w) {
             auto circle = std::make_unique<CCircle>(&w);
             circle->SetVertex(0, 3.0, -1.0, 0.0);
             circle->SetVertex(1, 5.5, -1.0, 0.0);
             circle->SetRadius(2.5);
             AddPrimitive(std::move(circle));
         },
         {"CIRCLE Daire CONTINUOUS 3.0000 -1.0000 2.5000"}},
        {"arc",
         [](CDrawWnd& w) {
             auto arc = std::make_unique<CArc>(&w);
             arc->SetVertex(0, 2.0, 0.0, 0.0);   // start (radius 2 about the origin)
             arc->SetVertex(1, 0.0, 2.0, 0.0);   // end
             // The point between the ends, at 45 degrees: 2 times the cosine of 45 degrees is
             // 1.41421356. The fit gives the centre at the origin and the angles 0 and 90.
             arc->SetVertex(2, 1.41421356237, 1.41421356237, 0.0);
             arc->FitThroughPoints();
             AddPrimitive(std::move(arc));
         },
         {"ARC Yay CONTINUOUS 0.0000 0.0000 2.0000 0.0000 90.0000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDrawWnd window(nullptr, 0, "plan");
        c.add(window);
        const std::string path = dir.File(std::string(c.what) + ".dxf");
        ASSERT_EQ(ExportDxf(window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
        EXPECT_EQ(ReadBackGeometry(path), c.expected);
    }

    // A dashed line arrives in its line type as one line, or as its dashes along the line.
    {
        CDrawWnd window(nullptr, 0, "plan");
        auto line = std::make_unique<CLine>(&window);
        line->SetVertex(0, 0.0, 0.0, 0.0);
        line->SetVertex(1, 10.0, 0.0, 0.0);
        line->SetLineType(dashed);
        AddPrimitive(std::move(line));
        const std::string path = dir.File("dashed.dxf");
        ASSERT_EQ(ExportDxf(window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
        const std::vector<std::string> read = ReadBackGeometry(path);
        ASSERT_FALSE(read.empty());
        SCOPED_TRACE(testing::PrintToString(read));
        // Sums the lengths of the pieces and takes the outermost ends. The start values lie far
        // outside the line, so the first piece read replaces them.
        double covered = 0.0, first = 1e9, last = -1e9;
        for (const std::string& entity : read) {
            std::istringstream in(entity);
            std::string kind, layer, type;
            double x1, y1, x2, y2;
            in >> kind >> layer >> type >> x1 >> y1 >> x2 >> y2;
            EXPECT_EQ(kind, "LINE");
            EXPECT_EQ(y1, 0.0);
            EXPECT_EQ(y2, 0.0);
            covered += std::fabs(x2 - x1);
            first = std::min({first, x1, x2});
            last = std::max({last, x1, x2});
        }
        EXPECT_EQ(first, 0.0);
        EXPECT_EQ(last, 10.0);
        // One piece has to carry the line type's name, since nothing else would show the dashes.
        // Several pieces must cover less than the full length of 10.
        if (read.size() == 1)
            EXPECT_NE(read[0].find(" DASHED "), std::string::npos);
        else
            EXPECT_LT(covered, 10.0);   // the gaps are left out
    }

    // A curve arrives as the lines of its samples, from its first to its last point.
    {
        CDrawWnd window(nullptr, 0, "plan");
        auto curve = std::make_unique<CCurve>(&window, CURVE_BEZIER);
        curve->AddVertices(2);
        curve->AddNodeSlots(2);
        // The two ends of the curve come first, (0, 0) and (6, 0), and then the two control
        // points, which the curve is drawn towards.
        const double points[4][2] = {{0, 0}, {6, 0}, {2, 3}, {4, 3}};
        for (int i = 0; i < 4; ++i)
            curve->SetVertex(i, points[i][0], points[i][1], 0.0);
        AddPrimitive(std::move(curve));
        const std::string path = dir.File("curve.dxf");
        ASSERT_EQ(ExportDxf(window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
        const std::vector<std::string> read = ReadBackGeometry(path);
        SCOPED_TRACE(testing::PrintToString(read));
        ASSERT_GT(read.size(), 5u);
        // On the curves' layer, from the first vertex to the end vertex (the second click).
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i].rfind("LINE Egri CONTINUOUS ", 0), 0u);
        // rfind with position 0 returns 0 only if the text starts with the given words, so this
        // checks a beginning as ends_with checks an end.
        EXPECT_EQ(read.front().rfind("LINE Egri CONTINUOUS 0.0000 0.0000 ", 0), 0u);
        EXPECT_TRUE(read.back().ends_with(" 6.0000 0.0000"));
        // Consecutive lines join.
        for (size_t i = 1; i < read.size(); ++i) {
            // The three words of each entry are read into s and dropped. The ends can be compared
            // exactly because both come from numbers printed with the same four decimals.
            std::istringstream a(read[i - 1]), b(read[i]);
            std::string s;
            double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
            a >> s >> s >> s >> ax1 >> ay1 >> ax2 >> ay2;
            b >> s >> s >> s >> bx1 >> by1 >> bx2 >> by2;
            EXPECT_EQ(ax2, bx1);
            EXPECT_EQ(ay2, by1);
        }
    }
}

// A text object of three lines, Turkish letters among them, exported as TEXT entities (one a
// line, each on its baseline) and as glyph outlines, read back and audited by an independent
// reader.
TEST_F(DxfExportTest, TextObjectOfThreeLines)
{
    auto text = std::make_unique<CText>(&wnd);
    text->AssignNewId();
    text->SetVertexXY(0, 1.0, 2.0);
    // The second vertex lies level with the first, which gives the text the angle 0 that the
    // reader reports below.
    text->SetVertexXY(1, 2.0, 2.0);
    // The height of 0.5 and the spacing of 0.2 add up to the step of 0.7 between baselines: 2.0,
    // 1.3 and 0.6. The lines of the text are divided by CR.
    text->SetLetterHeight(0.5);
    text->SetLineSpacing(0.2);
    text->SetColour(3);
    text->SetText("Kat planı\rÖlçek 1/50\rĞÜŞİ ğüşı");
    CText* added = text.get();
    wnd.GetObjects().Add(text.release());
    added->UpdateExtents();

    // As entities: every line a TEXT on its own baseline, 0.7 below the one before.
    std::vector<std::string> body = Section(ExportLines(false, false), "ENTITIES");
    std::vector<std::string> heads;
    // Picks the values by their distance from the entity's start: colour at 7, x at 9, y at 11,
    // height at 15 and the text at 17.
    for (size_t i = 0; i + 19 < body.size(); ++i)
        if ((body[i] == "0" || body[i] == "  0") && body[i + 1] == "TEXT")
            heads.push_back(body[i + 7] + " " + body[i + 9] + " " + body[i + 11] + " " +
                            body[i + 15] + " " + body[i + 17]);
    // The file holds bytes of code page 1254, not UTF-8, so the Turkish letters are given as hex
    // escapes. The second literal is split after \xE7 because the "e" that follows would be read
    // as another hex digit.
    EXPECT_EQ(heads, Lines({"   3 1.000000 2.000000 0.500000 Kat plan\xFD",
                            "   3 1.000000 1.300000 0.500000 \xD6l\xE7" "ek 1/50",
                            "   3 1.000000 0.600000 0.500000 \xD0\xDC\xDE\xDD \xF0\xFC\xFE\xFD"}));

    const std::string script = SourceDir() + "/tests/view/read_dxf.py";
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "outlines" : "entities");
        const std::string path = dir.File("text.dxf");
        ASSERT_EQ(ExportDxf(wnd, path, DXF_OPTIONS{false, outlines}), DXF_WRITTEN);
        FILE* pipe = popen(("/usr/bin/python3 " + script + " " + path + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ASSERT_EQ(pclose(pipe), 0) << output;
        SCOPED_TRACE(output);
        EXPECT_NE(output.find("errors 0\n"), std::string::npos);
        if (outlines) {
            EXPECT_NE(output.find("entities LINE="), std::string::npos);
            // As outlines the three texts must be gone completely, with lines in their place.
            EXPECT_EQ(output.find("TEXT"), std::string::npos);
        } else {
            EXPECT_NE(output.find("entities TEXT=3\n"), std::string::npos);
            EXPECT_NE(output.find("text 'Kat planı' at 1.0000 2.0000 height 0.5000 angle 0.0000\n"),
                      std::string::npos);
            EXPECT_NE(output.find("text 'Ölçek 1/50' at 1.0000 1.3000 height 0.5000 angle 0.0000\n"),
                      std::string::npos);
            // Read with the reader's own settings: the header names the code page.
            EXPECT_NE(output.find("text 'ĞÜŞİ ğüşı' at 1.0000 0.6000 height 0.5000 angle 0.0000\n"),
                      std::string::npos);
        }
    }
}

// Hatches of lines and of a pattern export as their fill lines, read back by an independent
// reader with a clean audit; a bitmap hatch has no lines and exports nothing.
TEST_F(DxfExportTest, HatchesExportTheirLines)
{
    // The hatch defaults are shared by the whole process, so their bytes are copied before they
    // are changed and written back at the end, as is the program folder.
    const CRawRecord record = TheSettings().Record(HATCH_DEFAULTS);
    const std::vector<uint8_t> saved(record.Data(), record.Data() + record.Size());
    const std::string folder = GetProgramFolder();
    std::filesystem::create_directory(dir.File("HATCH"));
    // The pattern is the two diagonals of a unit cell. The stream is a temporary object and closes
    // the file at the end of the statement, before an export can look for it.
    std::ofstream(dir.File("HATCH/CROSS.STY")) << "TESSARO_HATCH_FILE Cross DEFAULT_SCALE 1 LINE 0 0 1 1 LINE 0 1 1 0";
    // Pattern files are looked for under the program folder, so it is turned to the temporary
    // folder, where HATCH/CROSS.STY now stands.
    SetProgramFolder(dir.Path());
    CRawRecord defaults = TheSettings().Record(HATCH_DEFAULTS);
    // Set before a hatch is made. With both spacings at 1 the 2 by 2 square gets two lines in each
    // direction, and the pattern repeats in four cells.
    defaults.SetDouble(HatchField::FirstSpacing, 1.0);
    defaults.SetDouble(HatchField::SecondSpacing, 1.0);
    defaults.SetText(HatchField::PatternFile, HatchField::PatternFileField, "CROSS.STY");
    const struct {
        uint8_t kind;
        std::vector<std::string> expected;
    } cases[] = {
        // Each line 1.7e-5 inside the square, which four decimals do not show.
        {CHatch::KIND_PARAMETRIC,
         {"LINE Tarama CONTINUOUS 0.0000 1.0000 2.0000 1.0000", "LINE Tarama CONTINUOUS 0.0000 2.0000 2.0000 2.0000",
          "LINE Tarama CONTINUOUS 0.0000 0.0000 0.0000 2.0000", "LINE Tarama CONTINUOUS 1.0000 0.0000 1.0000 2.0000"}},
        // Both diagonals of each of the four cells.
        {CHatch::KIND_PATTERN,
         {"LINE Tarama CONTINUOUS 0.0000 0.0000 1.0000 1.0000", "LINE Tarama CONTINUOUS 0.0000 1.0000 1.0000 0.0000",
          "LINE Tarama CONTINUOUS 0.0000 1.0000 1.0000 2.0000", "LINE Tarama CONTINUOUS 0.0000 2.0000 1.0000 1.0000",
          "LINE Tarama CONTINUOUS 1.0000 0.0000 2.0000 1.0000", "LINE Tarama CONTINUOUS 1.0000 1.0000 2.0000 0.0000",
          "LINE Tarama CONTINUOUS 1.0000 1.0000 2.0000 2.0000", "LINE Tarama CONTINUOUS 1.0000 2.0000 2.0000 1.0000"}},
        {CHatch::KIND_BITMAP, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        CDrawWnd window(nullptr, 0, "plan");
        auto hatch = std::make_unique<CHatch>(&window);
        hatch->AssignNewId();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{2.0, 0.0}, std::pair{2.0, 2.0}, std::pair{0.0, 2.0}})
            hatch->AppendVertex(x, y, 0.0);
        hatch->SetKind(c.kind);
        // The set takes the object over, and the bare pointer is used to finish it. The geometry
        // and the extents are worked out after the hatch has joined its window.
        CHatch* added = hatch.release();
        window.GetObjects().Add(added);
        added->FinishGeometry();
        added->UpdateExtents();
        const std::string path = dir.File("hatch.dxf");
        ASSERT_EQ(ExportDxf(window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
        EXPECT_EQ(ReadBackGeometry(path), c.expected);
    }
    // Copies the saved bytes back into the same record, so later tests find the defaults as they
    // were.
    std::copy(saved.begin(), saved.end(), defaults.Data());
    SetProgramFolder(folder);
}
