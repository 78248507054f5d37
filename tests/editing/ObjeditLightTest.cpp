// OBJEDIT on lights and cameras through the light dialog itself, answered by the scripted
// driver: each kind opens its template and title with its own fields enabled, every enabled
// field typed over reaches the object and nothing else of it changes, the defaults stay, one
// undo step gives back the object's saved bytes exactly; several lights take only the changed
// field; Cancel changes nothing.

#include "EditingTestSupport.h"

#include "editing/ObjeditCommand.h"
#include "editing/ObjectSettingsEdit.h"
#include "model/ZelFile.h"
#include "platform/StringTable.h"
#include "render/LightSource.h"
#include "render/dialogs/LightDlg.h"
#include "support/TestEnvironment.h"
#include "widgets/ColorButton.h"

#include <QDialog>
#include <QWidget>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using D = CLightDlg;

// The object's record as a project file holds it.
std::vector<char> SavedBytes(const CDrawObject& object)
{
    // The bytes come from a real write to a scratch file, so a comparison covers everything the
    // object's Write puts in the file, including values that have no getter in this test.
    CTempDir dir;
    const std::string path = dir.File("object.bin");
    {
        // The inner block ends the writer's life before the file is opened for reading. Close is
        // checked too, because a failed write could otherwise leave two equally truncated files
        // that compare as equal.
        ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, "LIGHT TEST", false);
        object.Write(&file, nullptr);
        EXPECT_TRUE(file.Close());
    }
    // Binary mode keeps the bytes as written; text mode would translate line ends on Windows.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies both light records into one buffer. Being a copy, it keeps the old values when an edit
// later touches the live settings.
std::vector<uint8_t> LightRecords()
{
    std::vector<uint8_t> bytes;
    for (SettingsRecord record : {LIGHT_DEFAULTS, LIGHT_DEFAULTS_2}) {
        const CRawRecord r = TheSettings().Record(record);
        bytes.insert(bytes.end(), r.Data(), r.Data() + r.Size());
    }
    return bytes;
}

// What the dialog showed, and the values typed over its enabled fields.
struct SEEN {
    std::string title;
    std::set<int> enabled;
};

// The ids the scripted step looks for in the dialog. Each one needs an entry in kTyped, since at()
// throws for a missing key, and one in Fields for its value to be compared.
const int kFields[] = {D::IDC_NUMBER,     D::IDC_INTENSITY,    D::IDC_HEIGHT,     D::IDC_ATTENUATION,
                       D::IDC_CONE_ANGLE, D::IDC_UP_ANGLE,     D::IDC_DIRECTION,  D::IDC_TILT,
                       D::IDC_LIGHT_COLOUR, D::IDC_DRAW_COLOUR, D::IDC_TEXT_COLOUR, D::IDC_ACTIVE_BY_DAY};

// The new value of each field (colours are indexes).
const std::map<int, std::string> kTyped = {
    {D::IDC_NUMBER, "42"},       {D::IDC_INTENSITY, "9.5"}, {D::IDC_HEIGHT, "3.75"}, {D::IDC_ATTENUATION, "2.25"},
    {D::IDC_CONE_ANGLE, "17.5"}, {D::IDC_UP_ANGLE, "-33"},  {D::IDC_DIRECTION, "123.5"}, {D::IDC_TILT, "8.5"},
    {D::IDC_LIGHT_COLOUR, "11"}, {D::IDC_DRAW_COLOUR, "12"}, {D::IDC_TEXT_COLOUR, "13"}, {D::IDC_ACTIVE_BY_DAY, "1"}};

// Types over every enabled field of the dialog and presses OK (or Cancel).
CScriptedModalDriver::DialogStep TypeOverEnabledFields(SEEN& seen, bool ok = true)
{
    // The step runs later, when the dialog opens, and writes through the reference, so the SEEN
    // passed in must outlive the command's run.
    return [&seen, ok](QDialog& dialog) {
        seen.title = dialog.windowTitle().toStdString();
        seen.enabled.clear();
        std::map<int, std::string> items;
        for (int id : kFields) {
            auto* item = dialog.findChild<QWidget*>(QString::number(id));
            // A missing field and a disabled one are treated alike: neither is typed over nor
            // listed as enabled, so the exact set comparison in the test catches both.
            if (!item || !item->isEnabled())
                continue;
            seen.enabled.insert(id);
            // A colour button has no text to type, so its index is set directly; the other values
            // are gathered and handed to Press along with the button.
            if (auto* swatch = qobject_cast<CColorButton*>(item))
                swatch->SetColor(std::stoi(kTyped.at(id)));
            else
                items.emplace(id, kTyped.at(id));
        }
        return CScriptedModalDriver::Press(ok ? IDOK : IDCANCEL, items)(dialog);
    };
}

// The fields of a light as numbers, in the order of kFields.
std::map<int, double> Fields(const CLightSource& light)
{
    // Keyed by control id, so a value read from the object can be matched with the text typed for
    // the same field. The flag becomes 1.0 or 0.0 to compare with the typed "1".
    return {{D::IDC_NUMBER, light.GetNumber()},
            {D::IDC_INTENSITY, light.GetIntensity()},
            {D::IDC_HEIGHT, light.GetHeight()},
            {D::IDC_ATTENUATION, light.GetAttenuation()},
            {D::IDC_CONE_ANGLE, light.GetConeAngle()},
            {D::IDC_UP_ANGLE, light.GetUpAngle()},
            {D::IDC_DIRECTION, light.GetDirection()},
            {D::IDC_TILT, light.GetTilt()},
            {D::IDC_LIGHT_COLOUR, light.GetLightColour()},
            {D::IDC_DRAW_COLOUR, light.GetDrawColour()},
            {D::IDC_TEXT_COLOUR, light.GetTextColour()},
            {D::IDC_ACTIVE_BY_DAY, light.IsActiveByDay() ? 1.0 : 0.0}};
}

}  // namespace

// Adds lights straight to the window's object list, bypassing any command, so a test starts with
// no undo step of its own making.
class ObjeditLightTest : public EditingTest {
protected:
    // A light of the kind at (x, y) with values of its own, none of them the defaults or the
    // values the test types.
    CLightSource& AddLight(int32_t kind, double x, double y)
    {
        // Each value is a base plus the kind, so fields differ from one another and a mix-up
        // shows. A cone light, whose kind adds 3, gets number 6, intensity 7 and direction 33.
        auto light = std::make_unique<CLightSource>(window, kind);
        light->SetVertex(0, x, y, 2.0 + 0.1 * kind);
        light->SetNumber(3 + kind);
        light->SetIntensity(4.0 + kind);
        light->SetAttenuation(1.5 + kind);
        light->SetConeAngle(20.0 + kind);
        light->SetUpAngle(10.0 + kind);
        light->SetPlanAngle(30.0 + kind);
        light->SetTilt(1.0 + kind);
        light->SetLightColour(20 + kind);
        light->SetDrawColour(30 + kind);
        light->SetTextColour(40 + kind);
        light->AssignNewId();
        light->UpdateExtents();
        // The reference is taken before release() empties the unique_ptr; the object itself does
        // not move when the window's list receives the pointer.
        CLightSource& added = *light;
        window->GetObjects().Add(light.release());
        return added;
    }
};

TEST_F(ObjeditLightTest, EachKindEditsItsEnabledFieldsAndUndoGivesBackItsBytes)
{
    const std::set<int> common = {D::IDC_NUMBER, D::IDC_HEIGHT, D::IDC_DRAW_COLOUR, D::IDC_TEXT_COLOUR,
                                  D::IDC_ACTIVE_BY_DAY};
    // Copies the common set before adding to it, so one case's extra fields do not leak into the
    // next.
    auto with = [&common](std::initializer_list<int> more) {
        std::set<int> fields = common;
        fields.insert(more);
        return fields;
    };
    // The enabled set is compared for equality: a field enabled by mistake fails the test as
    // surely as one left disabled.
    struct Case {
        int32_t kind;
        std::string title;
        std::set<int> enabled;
    };
    const Case cases[] = {
        {CLightSource::KIND_POINT, ResText(D::IDS_POINT_TITLE), with({D::IDC_INTENSITY, D::IDC_LIGHT_COLOUR})},
        {CLightSource::KIND_DIRECTED, ResText(D::IDS_DIRECTED_TITLE),
         with({D::IDC_INTENSITY, D::IDC_LIGHT_COLOUR, D::IDC_ATTENUATION, D::IDC_UP_ANGLE, D::IDC_DIRECTION})},
        {CLightSource::KIND_CONE, ResText(D::IDS_CONE_TITLE),
         with({D::IDC_INTENSITY, D::IDC_LIGHT_COLOUR, D::IDC_ATTENUATION, D::IDC_UP_ANGLE, D::IDC_DIRECTION,
               D::IDC_CONE_ANGLE})},
        {CLightSource::KIND_CAMERA, "Kamera Ayarları", with({D::IDC_TILT, D::IDC_UP_ANGLE, D::IDC_DIRECTION})},
    };
    double x = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CLightSource& light = AddLight(c.kind, x, 27.0);
        x += 3.0;
        const int32_t id = light.GetId();
        // Taken as plain numbers before the edit, because the light itself is about to change.
        const std::map<int, double> before = Fields(light);
        const std::vector<char> bytes = SavedBytes(light);
        const std::vector<uint8_t> defaults = LightRecords();
        const int32_t records = window->GetUndoCurrent();

        SEEN seen;
        // The answer must be queued before Start, which opens the dialog and returns only after it
        // has closed.
        driver.AnswerDialog(TypeOverEnabledFields(seen));
        SelectObjects({id});
        Start(CObjeditCommand::ID_OBJEDIT);
        EXPECT_FALSE(Running());
        EXPECT_TRUE(driver.AllAnswersUsed());
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.enabled, c.enabled);
        // Looked up again by id, so the checks do not rely on the edit keeping the same C++ object
        // behind the earlier reference.
        const auto& edited = static_cast<const CLightSource&>(*Object(id));
        for (const auto& [field, value] : Fields(edited)) {
            // For a point light the height is enabled and must become 3.75, while the disabled
            // tilt must keep the value AddLight gave it.
            const double expected = c.enabled.count(field) ? std::stod(kTyped.at(field)) : before.at(field);
            EXPECT_DOUBLE_EQ(value, expected) << "field " << field;
        }
        EXPECT_EQ(LightRecords(), defaults) << "the defaults for new lights and cameras";
        EXPECT_EQ(window->GetUndoCurrent(), records + 1);

        window->Undo();
        EXPECT_EQ(SavedBytes(*Object(id)), bytes) << "undo";
        window->Redo();
        // Height serves as the redo check because it is enabled for all four kinds. The undo after
        // it restores the light before the next case.
        EXPECT_DOUBLE_EQ(static_cast<const CLightSource&>(*Object(id)).GetHeight(), 3.75) << "redo";
        window->Undo();
    }
}

TEST_F(ObjeditLightTest, SeveralLightsTakeOnlyTheChangedFieldAndCancelChangesNothing)
{
    CLightSource& a = AddLight(CLightSource::KIND_CONE, 4.0, 27.0);
    CLightSource& b = AddLight(CLightSource::KIND_CONE, 8.0, 27.0);
    // The second cone light is made to differ from the first: intensity 6.5 against 7, direction
    // 210 against 33, number 9 against 6. Were the first one's whole record copied to both, these
    // would reveal it.
    b.SetIntensity(6.5);
    b.SetPlanAngle(210.0);
    b.SetNumber(9);
    b.UpdateExtents();
    const int32_t ida = a.GetId(), idb = b.GetId();
    const std::vector<char> bytesA = SavedBytes(a), bytesB = SavedBytes(b);

    // Cancel: no change and no step.
    SEEN seen;
    // The fields are still typed over before Cancel is pressed, so this shows that entered values
    // are dropped, not merely that an untouched dialog does nothing.
    driver.AnswerDialog(TypeOverEnabledFields(seen, false));
    SelectObjects({ida, idb});
    Start(CObjeditCommand::ID_OBJEDIT);
    EXPECT_EQ(SavedBytes(*Object(ida)), bytesA);
    EXPECT_EQ(SavedBytes(*Object(idb)), bytesB);
    EXPECT_EQ(window->GetUndoCurrent(), 0);

    // Only the cone angle typed over: both lights take it and keep the rest of their own.
    driver.AnswerDialog([](QDialog& dialog) {
        // The other fields stay as the dialog filled them, so they count as unchanged and must not
        // travel to either light.
        return CScriptedModalDriver::Press(IDOK, {{D::IDC_CONE_ANGLE, "12.5"}})(dialog);
    });
    SelectObjects({ida, idb});
    Start(CObjeditCommand::ID_OBJEDIT);
    const auto& la = static_cast<const CLightSource&>(*Object(ida));
    const auto& lb = static_cast<const CLightSource&>(*Object(idb));
    EXPECT_DOUBLE_EQ(la.GetConeAngle(), 12.5);
    EXPECT_DOUBLE_EQ(lb.GetConeAngle(), 12.5);
    EXPECT_DOUBLE_EQ(lb.GetIntensity(), 6.5);
    EXPECT_DOUBLE_EQ(lb.GetDirection(), 210.0);
    EXPECT_EQ(lb.GetNumber(), 9);
    EXPECT_DOUBLE_EQ(la.GetDirection(), 33.0);
    // Two lights were changed, yet the count rises from 0 to 1: the edit is one step, and the
    // single undo below restores both.
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    window->Undo();
    EXPECT_EQ(SavedBytes(*Object(ida)), bytesA);
    EXPECT_EQ(SavedBytes(*Object(idb)), bytesB);
}

// With nothing selected the command waits for a pick, so the dialog opens on the click rather than
// on Start.
TEST_F(ObjeditLightTest, APickedCameraIsEditedAlone)
{
    CLightSource& camera = AddLight(CLightSource::KIND_CAMERA, 36.0, 27.0);
    const int32_t id = camera.GetId();
    const std::vector<char> bytes = SavedBytes(camera);
    driver.AnswerDialog([](QDialog& dialog) {
        return CScriptedModalDriver::Press(IDOK, {{D::IDC_TILT, "-4"}})(dialog);
    });
    Start(CObjeditCommand::ID_OBJEDIT);
    Click(36.0, 27.0);
    // After a picked edit the command stays active for another pick; Esc (27) ends it before the
    // undo.
    EXPECT_TRUE(Running());
    EXPECT_TRUE(driver.AllAnswersUsed());
    EXPECT_DOUBLE_EQ(static_cast<const CLightSource&>(*Object(id)).GetTilt(), -4.0);
    Key(27);
    window->Undo();
    EXPECT_EQ(SavedBytes(*Object(id)), bytes);
}
