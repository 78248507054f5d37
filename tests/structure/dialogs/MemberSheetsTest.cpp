// What the member sheets share: the name and size label groups of the beam, column, strip
// foundation and single footing sheets (every number, colour and font of both groups shown
// from its own record field and written back to it on OK, so that no sheet mixes up two
// fields of the group), and the offset mode found from an offset and a width, whose centred
// tolerance the beam and strip foundation sheets set differently.

#include "structure/dialogs/BeamSettingsSheet.h"
#include "widgets/ColorButton.h"
#include "structure/dialogs/ColumnSettingsSheet.h"
#include "structure/dialogs/OffsetModeField.h"
#include "widgets/PushButton.h"
#include "structure/dialogs/SingleFootingSettingsSheet.h"
#include "structure/dialogs/StripFoundationSettingsSheet.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ModelTestSupport.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/BeamDialogs.h"
#include "structure/ColumnDialogs.h"
#include "structure/SbsmnCommand.h"
#include "structure/StripFoundationDialogs.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <map>
#include <string>

namespace {

// One control of a label group and the record field behind it.
struct BOUND {
    // Doubles as the widget's object name: Control looks the child up by this number written in
    // decimal.
    int id;
    // Place of the field in the record, handed to the CRawRecord accessors. It carries no type;
    // the array holding the BOUND decides whether it is read as a double, an int or a LOGFONT.
    size_t offset;
};

// One sheet and its record. Array positions matter: numbers[i] is paired with shownValues[i] and
// typedValues[i], and the colours and font heights are derived from i, so a new row must keep the
// same order.
struct SHEET_CASE {
    const char* name;
    SettingsRecord record;
    BOUND numbers[6];  // name height, X, Y; size height, X, Y
    BOUND colours[2];  // name, size
    BOUND fonts[2];    // name, size
    // Opens the sheet modally and returns true when it was closed with OK. A handler must be
    // queued on the driver first, because the dialog is answered while this call is still running.
    std::function<bool(CDrawWnd*)> run;
};

// Gives null when the dialog has no child of type T under that id, so callers test the result
// before using it.
template <class T>
T* Control(QDialog& d, int id)
{
    return d.findChild<T*>(QString::number(id));
}

class MemberSheetsTest : public ::testing::Test {
protected:
    MemberSheetsTest() : scope(driver) { window = current.project.InsertStory(0, true)->GetWindow(); }

    CScopedProject current;
    CDrawWnd* window = nullptr;
    CScriptedModalDriver driver;
    // Built from driver, so it has to be declared after it; it is then also destroyed before it.
    CModalDriverScope scope;

private:
    // Names the four records the tests write to; a sheet added to the cases needs its record here
    // too. Being declared last, it is destroyed first, while the project and the driver still
    // exist.
    CSettingsRecordGuard m_saved{BEAM_DEFAULTS, COLUMN_DEFAULTS, STRIP_FOUNDATION_DEFAULTS, FOOTING_DEFAULTS};
};

}  // namespace

TEST_F(MemberSheetsTest, EveryFieldOfBothGroupsGoesToItsOwnRecordField)
{
    using BF = CBeamFontsPage;
    using CA = CColumnAdvancedPage;
    using SA = CStripFoundationAdvancedPage;
    using FA = CSingleFootingAdvancedPage;
    namespace B = BeamField;
    namespace C = ColumnField;
    namespace S = StripFoundationField;
    namespace F = FootingField;
    // The runs edit the defaults, not one member: beam, column and strip foundation pass nullptr,
    // and the footing request sets nothing but its window. That is why the results can be read
    // back from the record.
    const SHEET_CASE cases[] = {
        {"beam", BEAM_DEFAULTS,
         {{BF::IDC_NAME_HEIGHT, B::NameHeight}, {BF::IDC_NAME_X, B::NameOffsetX}, {BF::IDC_NAME_Y, B::NameOffsetY},
          {BF::IDC_SIZE_HEIGHT, B::SizeHeight}, {BF::IDC_SIZE_X, B::SizeOffsetX}, {BF::IDC_SIZE_Y, B::SizeOffsetY}},
         {{BF::IDC_NAME_COLOUR, B::NameColour}, {BF::IDC_SIZE_COLOUR, B::SizeColour}},
         {{BF::IDC_NAME_FONT, B::NameFont}, {BF::IDC_SIZE_FONT, B::SizeFont}},
         [](CDrawWnd* w) { return RunMemberSettingsSheet(w, BEAM_DEFAULTS, nullptr); }},
        {"column", COLUMN_DEFAULTS,
         {{CA::IDC_NAME_HEIGHT, C::NameHeight}, {CA::IDC_NAME_X, C::NameOffsetX}, {CA::IDC_NAME_Y, C::NameOffsetY},
          {CA::IDC_SIZE_HEIGHT, C::SizeHeight}, {CA::IDC_SIZE_X, C::SizeOffsetX}, {CA::IDC_SIZE_Y, C::SizeOffsetY}},
         {{CA::IDC_NAME_COLOUR, C::NameColour}, {CA::IDC_SIZE_COLOUR, C::SizeColour}},
         {{CA::IDC_NAME_FONT, C::NameFont}, {CA::IDC_SIZE_FONT, C::SizeFont}},
         [](CDrawWnd* w) { return RunColumnSettingsSheet(w, nullptr); }},
        {"strip foundation", STRIP_FOUNDATION_DEFAULTS,
         {{SA::IDC_NAME_HEIGHT, S::NameHeight}, {SA::IDC_NAME_X, S::NameOffsetX}, {SA::IDC_NAME_Y, S::NameOffsetY},
          {SA::IDC_SIZE_HEIGHT, S::SizeHeight}, {SA::IDC_SIZE_X, S::SizeOffsetX}, {SA::IDC_SIZE_Y, S::SizeOffsetY}},
         {{SA::IDC_NAME_COLOUR, S::NameColour}, {SA::IDC_SIZE_COLOUR, S::SizeColour}},
         {{SA::IDC_NAME_FONT, S::NameFont}, {SA::IDC_SIZE_FONT, S::SizeFont}},
         [](CDrawWnd* w) { return RunStripFoundationSheet(w, nullptr); }},
        {"single footing", FOOTING_DEFAULTS,
         {{FA::IDC_NAME_HEIGHT, F::NameHeight}, {FA::IDC_NAME_X, F::NameOffsetX}, {FA::IDC_NAME_Y, F::NameOffsetY},
          {FA::IDC_SIZE_HEIGHT, F::SizeHeight}, {FA::IDC_SIZE_X, F::SizeOffsetX}, {FA::IDC_SIZE_Y, F::SizeOffsetY}},
         {{FA::IDC_NAME_COLOUR, F::NameColour}, {FA::IDC_SIZE_COLOUR, F::SizeColour}},
         {{FA::IDC_NAME_FONT, F::NameFont}, {FA::IDC_SIZE_FONT, F::SizeFont}},
         [](CDrawWnd* w) {
             FOOTING_SHEET_REQUEST request;
             request.window = w;
             return RunFootingSettingsSheet(request);
         }},
    };
    // Distinct values per field: a field shown in or taken from another's place shows.
    const double shownValues[] = {0.25, 0.5, 0.75, 1.25, 1.5, 1.75};
    // Compared as text with what the boxes show. The values are multiples of a quarter, exact in
    // binary, so no rounding blurs the comparison.
    const char* const shown[] = {"0.25", "0.5", "0.75", "1.25", "1.5", "1.75"};
    // None of these occurs in shownValues, so a field that OK leaves unwritten is caught: the name
    // X box shows 0.5 and must end as 2.5.
    const double typedValues[] = {2.25, 2.5, 2.75, 3.25, 3.5, 3.75};
    const char* const typed[] = {"2.25", "2.5", "2.75", "3.25", "3.5", "3.75"};
    for (const SHEET_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to refer to the live record: values set through r reach the sheet, and the same r is
        // read after OK to see what the sheet wrote.
        CRawRecord r = TheSettings().Record(c.record);
        for (int i = 0; i < 6; ++i)
            r.SetDouble(c.numbers[i].offset, shownValues[i]);
        for (int i = 0; i < 2; ++i) {
            r.SetInt(c.colours[i].offset, 3 + i);
            // Reads the font first and changes just its height, so the rest of it keeps its
            // content.
            LOGFONT font = r.GetLogFont(c.fonts[i].offset);
            font.height = -13 - i;
            r.SetLogFont(c.fonts[i].offset, font);
        }
        driver.AnswerDialog([&](QDialog& d) {
            std::map<int, std::string> answers;
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(CScriptedModalDriver::GetItem(d, c.numbers[i].id), shown[i]) << i;
                answers[c.numbers[i].id] = typed[i];
            }
            for (int i = 0; i < 2; ++i) {
                auto* swatch = Control<CColorButton>(d, c.colours[i].id);
                auto* font = Control<CPushButton>(d, c.fonts[i].id);
                // A missing control is recorded as a failure and skipped, so the handler still
                // reaches Press and the dialog gets closed.
                if (!swatch || !font) {
                    ADD_FAILURE() << "label group " << i << " has no swatch or font button";
                    continue;
                }
                EXPECT_EQ(swatch->GetColor(), 3 + i);
                EXPECT_EQ(font->m_font.height, -13 - i);
                // Colour and font have no text to put in answers, so they are changed on the
                // widgets, before Press closes the sheet. Colours go from 3 and 4 to 9 and 10,
                // font heights from -13 and -14 to -21 and -22.
                swatch->SetColor(9 + i);
                font->m_font.height = -21 - i;
            }
            return CScriptedModalDriver::Press(IDOK, answers)(d);
        });
        EXPECT_TRUE(c.run(window));
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(r.GetDouble(c.numbers[i].offset), typedValues[i]) << i;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r.GetInt(c.colours[i].offset), 9 + i) << i;
            EXPECT_EQ(r.GetLogFont(c.fonts[i].offset).height, -21 - i) << i;
        }
    }
}

// The rows bracket each tolerance from both sides. Near zero, 0.9e-7 counts as zero and -1.1e-7
// does not. Near the full width 0.6, an excess of 1.5e-7 is accepted and 1.7e-7 is not. At the
// middle, an excess of 1.4e-7 passes with Tol(0.6) but not with Tol(0.3). For width 0 the offset 0
// equals zero, half and full width at once, and zero wins.
TEST(OffsetMode, ModeOfAnOffsetForAWidth)
{
    const struct {
        double offset, width, middleTolerance;
        int32_t mode;
    } cases[] = {
        {0.0, 0.6, Tol(0.6), OFFSET_MODE_ZERO},
        {0.9e-7, 0.6, Tol(0.6), OFFSET_MODE_ZERO},
        {-1.1e-7, 0.6, Tol(0.6), OFFSET_MODE_TYPED},
        {0.6 + 1.5e-7, 0.6, Tol(0.6), OFFSET_MODE_WIDTH},
        {0.6 + 1.7e-7, 0.6, Tol(0.6), OFFSET_MODE_TYPED},
        {0.3, 0.6, Tol(0.3), OFFSET_MODE_MIDDLE},
        {0.3 + 1.4e-7, 0.6, Tol(0.6), OFFSET_MODE_MIDDLE},
        {0.3 + 1.4e-7, 0.6, Tol(0.3), OFFSET_MODE_TYPED},
        {0.25, 0.6, Tol(0.6), OFFSET_MODE_TYPED},
        {0.0, 0.0, Tol(0.0), OFFSET_MODE_ZERO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetModeOf(c.offset, c.width, c.middleTolerance), c.mode)
            << c.offset << " of " << c.width;
}

// An offset just off the middle: the strip foundation sheet still calls it centred (the
// tolerance of the whole width), the beam sheet a typed offset (that of half the width).
TEST_F(MemberSheetsTest, EachSheetCentresWithinItsOwnTolerance)
{
    // The excess of 1.8e-7 has to lie between Tol(0.5) and Tol(1.0); outside that range both
    // sheets would choose the same mode and the test would show no difference.
    const double width = 1.0, offset = 0.5 + 1.8e-7;
    CRawRecord beam = TheSettings().Record(BEAM_DEFAULTS);
    beam.SetDouble(BeamField::Width, width);
    beam.SetDouble(BeamField::Offset, offset);
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CBeamGeneralPage::IDC_DEFINED), "1");
        // Cancel is enough, since what is checked is the mode the sheet shows on opening.
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    EXPECT_FALSE(RunMemberSettingsSheet(window, BEAM_DEFAULTS, nullptr));

    CRawRecord strip = TheSettings().Record(STRIP_FOUNDATION_DEFAULTS);
    strip.SetDouble(StripFoundationField::Width, width);
    strip.SetDouble(StripFoundationField::Delta, offset);
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, CStripFoundationGeneralPage::IDC_MIDDLE), "1");
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    EXPECT_FALSE(RunStripFoundationSheet(window, nullptr));
    // ModeOf takes no tolerance, so the page supplies its own; asking it directly must agree with
    // the choice the dialog showed.
    EXPECT_EQ(CStripFoundationGeneralPage::ModeOf(offset, width), CStripFoundationGeneralPage::MODE_MIDDLE);
}
