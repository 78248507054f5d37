// Loads: the symbol and texts they draw, when they are shown, their records, and the object
// edit through the load settings dialog.

#include "structure/StructureTestSupport.h"

#include "structure/dialogs/LoadSettingsDlg.h"
#include "model/GpdFile.h"
#include "model/ObjectFactory.h"
#include "model/ZelTestSupport.h"
#include "support/FormatTestSupport.h"

#include <QDialog>

namespace {

// Checks a load by what it leaves behind: the calls recorded by the drawing device, the bytes and
// text it writes, and the values it holds after the settings dialog closes. MakeLoad places a load
// in the fixture's window, and the tests then drive it directly without regenerating the plan. The
// working mode, the device's call log and the load defaults record are shared state, so the tests
// set, clear or copy them before relying on them.
class LoadTest : public StructureTest {
protected:
    CLoad& MakeLoad(int32_t type, std::vector<POINT2D> points)
    {
        auto* load = new CLoad(window, type);
        load->AssignNewId();
        for (int i = 0; i < int(points.size()); ++i)
            load->SetVertexXY(i, points[size_t(i)].x, points[size_t(i)].y);
        window->GetObjects().Add(load);
        return *load;
    }
};

TEST_F(LoadTest, SymbolAndTextsStandAtTheAnchor)
{
    // Whether a load shows depends on the working mode, so the mode is fixed before anything is
    // drawn.
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    CLoad& line = MakeLoad(CLoad::TYPE_LINE, {{0, 0}, {4, 0}});
    // G was never set here, so this is the default for a line load; a point load starts from 500
    // instead.
    EXPECT_EQ(line.GetG(), 1000.0);
    line.Draw();
    const auto texts = device.CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Q=0 kg/m");
    // The anchor is the middle of the line, x = (0 + 4) / 2 = 2, and the text starts 0.05 to its
    // right. The G text stands 0.225 above the Q text, one and a half times the 0.15 passed as its
    // third argument.
    EXPECT_NEAR(texts[0].args[0], 2.05, 1e-12);
    EXPECT_NEAR(texts[0].args[1], 0.3, 1e-12);
    EXPECT_EQ(texts[1].text, "G=1000 kg/m");
    EXPECT_NEAR(texts[1].args[0], 2.05, 1e-12);
    EXPECT_NEAR(texts[1].args[1], 0.525, 1e-12);
    EXPECT_DOUBLE_EQ(texts[1].args[2], 0.15);
    // The line, then an arrow hanging below each end and the middle.
    const auto lines = device.CallsOf("DrawSolidLine");
    // One call for the line and three for each of three arrows: 1 + 3 * 3 = 10. The arrow k
    // therefore begins at call 1 + 3 * k, that is 1, 4 and 7, in the order start, end, middle.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].args, (std::vector<double>{0, 0, 4, 0}));
    for (size_t k = 0; k < 3; ++k) {
        const double x = k == 0 ? 0.0 : k == 1 ? 4.0 : 2.0;
        EXPECT_EQ(lines[1 + 3 * k].args, (std::vector<double>{x, 0, x, -0.2}));
    }
    EXPECT_EQ(lines[0].penColour, 1);

    // Emptying the log lets the indexes below count from the point load's own first call.
    device.Clear();
    CLoad& point = MakeLoad(CLoad::TYPE_POINT, {{1, 1}});
    point.SetQ(12.5);
    point.Draw();
    EXPECT_EQ(device.CallsOf("DrawText")[1].text, "G=500 kg");
    EXPECT_EQ(device.CallsOf("DrawText")[0].text, "Q=12.5 kg");
    // A point load's stem rises 0.3 from its vertex, whereas the arrows of a line load go down
    // 0.2.
    EXPECT_EQ(device.CallsOf("DrawSolidLine")[0].args, (std::vector<double>{1, 1, 1, 1.3}));

    // Hidden in the architectural working mode.
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
    device.Clear();
    point.Render(false);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_FALSE(point.IsVisible());
}

TEST_F(LoadTest, RecordsRoundTripAndDamagedOnesAreRefused)
{
    CLoad& line = MakeLoad(CLoad::TYPE_LINE, {{0, 0}, {4, 0}});
    line.SetQ(250);
    line.SetDisp(true);
    // The common part is written separately, so that the expected record spells out just the
    // load's own fields: type, G, Q and the display byte, in that order.
    const auto base = WrittenBody([&](ZEL_FILE& f) { line.WriteBase(f); });
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { line.Write(&f, nullptr); });
    EXPECT_EQ(bytes, CByteBuilder().Append(base).Int(1).Double(1000).Double(250).Byte(1).bytes);
    ZEL_FILE in = ReaderOver(bytes);
    auto back = CLoad::ReadFromFile(in, window, OBJ_LOAD);
    ASSERT_NE(back, nullptr);
    // Comparing rewritten bytes covers every stored field at once: a value lost in reading or
    // cloning would alter them.
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Write(&f, nullptr); }), bytes);
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { back->Clone()->Write(&f, nullptr); }), bytes);

    auto read = [this](ZEL_FILE& f) { return CLoad::ReadFromFile(f, window, OBJ_LOAD) != nullptr; };
    EXPECT_EQ(TruncateAtEveryLength(bytes, read), bytes.size());
    FlipEveryByte(bytes, read);

    CLoad& point = MakeLoad(CLoad::TYPE_POINT, {{1, 1}});
    const auto pointBase = WrittenBody([&](ZEL_FILE& f) { point.WriteBase(f); });
    // Each record has a single fault: the first keeps the two-vertex base and changes the type,
    // the second keeps the line type over a base with one vertex.
    const std::vector<std::vector<uint8_t>> refused = {
        CByteBuilder().Append(base).Int(2).Double(1).Double(1).Byte(0).bytes,        // no such type
        CByteBuilder().Append(pointBase).Int(1).Double(1).Double(1).Byte(0).bytes,   // one vertex
    };
    for (const auto& record : refused) {
        ZEL_FILE bad = ReaderOver(record);
        EXPECT_EQ(CLoad::ReadFromFile(bad, window, OBJ_LOAD), nullptr);
        EXPECT_EQ(bad.GetError(), ZEL_FILE::ERR_DAMAGED);
    }
}

TEST_F(LoadTest, GpdBlocksWithoutTypeArePointLoads)
{
    CLoad& line = MakeLoad(CLoad::TYPE_LINE, {{0, 0}, {4, 0}});
    line.SetQ(0);
    const std::string text = WrittenGpdText([&](GPD_FILE& f) { line.Write(nullptr, &f); });
    // LOADG is followed directly by the end of the block, so a zero Q writes no line of its own.
    EXPECT_NE(text.find("\r\nLOADTYPE=1\r\nLOADG=1000\r\n@END LOAD"), std::string::npos) << text;
    CTempDir dir;
    CDrawWnd other(nullptr, 0, "read");
    auto reader = GpdReaderOver(dir, text);
    auto* back = static_cast<CLoad*>(FindGpdCreator("LOAD")(*reader, &other));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLoadType(), CLoad::TYPE_LINE);
    EXPECT_EQ(WrittenGpdText([&](GPD_FILE& f) { back->Write(nullptr, &f); }), text);

    // Without LOADTYPE the block becomes a point load, yet it keeps both vertices of PCOUNT=2. The
    // absent LOADQ reads as 0.
    auto untyped = GpdReaderOver(dir, "@BEGIN LOAD\r\nPCOUNT=2\r\nX1=4\r\nLOADG=7\r\n@END LOAD\r\n");
    auto* point = static_cast<CLoad*>(FindGpdCreator("LOAD")(*untyped, &other));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetLoadType(), CLoad::TYPE_POINT);
    EXPECT_EQ(point->GetVertexCount(), 2);
    EXPECT_EQ(point->GetG(), 7.0);
    EXPECT_EQ(point->GetQ(), 0.0);

    // In turn: a line with one vertex, an unknown type, and type 0 with no PCOUNT. Each must give
    // null and also leave an error on the reader.
    for (const char* bad : {"@BEGIN LOAD\r\nLOADTYPE=1\r\nPCOUNT=1\r\n@END LOAD\r\n",
                            "@BEGIN LOAD\r\nLOADTYPE=5\r\nPCOUNT=2\r\n@END LOAD\r\n",
                            "@BEGIN LOAD\r\nLOADTYPE=0\r\n@END LOAD\r\n"}) {
        auto badReader = GpdReaderOver(dir, bad);
        EXPECT_EQ(FindGpdCreator("LOAD")(*badReader, &other), nullptr) << bad;
        EXPECT_NE(badReader->GetError(), GPD_FILE::ERR_NONE) << bad;
    }
}

TEST_F(LoadTest, ObjectEditKeepsTheOtherGroupAndTheRecord)
{
    // The answer has to be queued on the driver before the call that opens the dialog.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CLoad& line = MakeLoad(CLoad::TYPE_LINE, {{0, 0}, {4, 0}});
    // A value other than the default 1000 shows that the dialog takes G from the load and not from
    // the record.
    line.SetG(1500);
    CRawRecord record = TheSettings().Record(LOAD_DEFAULTS);
    // A copy of the bytes is needed, because the record itself is read again after the edit for
    // comparison.
    const std::vector<uint8_t> before(record.Data(), record.Data() + record.Size());

    // The dialog shows the load's own values in its group and the defaults in the other;
    // a value typed into the other group is dropped.
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Noktasal-Çizgisel Yük Ayarları");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CLoadSettingsDlg::IDC_LINE_G), "1500");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CLoadSettingsDlg::IDC_POINT_G), "500");
        return CScriptedModalDriver::Press(IDOK, {{CLoadSettingsDlg::IDC_LINE_Q, "300"},
                                                  {CLoadSettingsDlg::IDC_POINT_G, "900"},
                                                  {CLoadSettingsDlg::IDC_DISP, "1"}})(d);
    });
    EXPECT_TRUE(EditLoadObject(line));
    // G was not typed over, so it returns from the dialog unchanged while Q takes the new 300.
    EXPECT_EQ(line.GetG(), 1500.0);
    EXPECT_EQ(line.GetQ(), 300.0);
    EXPECT_TRUE(line.GetDisp());
    EXPECT_EQ(std::vector<uint8_t>(record.Data(), record.Data() + record.Size()), before);

    // Cancel changes nothing.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CLoadSettingsDlg::IDC_LINE_G, "1"}}));
    EXPECT_FALSE(EditLoadObject(line));
    EXPECT_EQ(line.GetG(), 1500.0);

    // Run on its own, the dialog edits the record; a text that is no number reads as 0.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CLoadSettingsDlg::IDC_POINT_Q, ""}}));
    // Starting from 40 proves that the 0 found afterwards came from the empty text and was not
    // already there.
    record.SetDouble(LoadField::PointQ, 40);
    EXPECT_TRUE(RunLoadSettingsDialog(window));
    EXPECT_EQ(record.GetDouble(LoadField::PointQ), 0.0);
    EXPECT_EQ(record.GetDouble(LoadField::PointG), 500.0);
}

} // namespace
