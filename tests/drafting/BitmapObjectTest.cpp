// The placed bitmap: found and measured as its whole rectangle, pictures shared between the
// objects of one file and read again when the file changes, stored names tried as written and
// with slashes, its binary record and damaged records; the BMP command with a present and a
// missing default file.

#include "DraftingTestSupport.h"

#include "drafting/BitmapObject.h"
#include "drafting/BmpCommand.h"
#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/ObjectFactory.h"
#include "model/TypeCodes.h"
#include "platform/Dib.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <filesystem>
#include <fstream>

namespace {

// A BMP file of w x h pixels, all of one colour.
std::string WriteBmp(const CTempDir& dir, const std::string& name, int w, int h,
                     QRgb colour = qRgb(200, 30, 30))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const std::vector<uint8_t> bytes = CDib::EncodeBmp24(image);
    const std::string path = dir.File(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is complete on disk before the path goes back to a caller that may read it at once.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Fixture that puts bitmap objects into the window of the base class and works on files in a
// temporary folder of its own.
class BitmapObjectTest : public DraftingTest {
protected:
    // Sets name, size and corner first, hands ownership to the object set with release(), then
    // calls Rejoin, the step after which the tests expect the picture to be there. The returned
    // reference does not own the object and is good only while the set keeps it.
    CBitmapObject& Place(const std::string& file, double x, double y, double w, double h)
    {
        auto object = std::make_unique<CBitmapObject>(&window);
        object->AssignNewId();
        object->SetFileName(file);
        object->SetWidth(w);
        object->SetHeight(h);
        object->SetVertexXY(0, x, y);
        CBitmapObject& made = *object;
        window.GetObjects().Add(object.release());
        made.Rejoin();
        return made;
    }
    // The bytes Write produces for the object, base part included, for comparing whole records.
    std::vector<uint8_t> Bytes(const CDrawObject& object)
    {
        return WrittenBody([&](ZEL_FILE& f) { object.Write(&f, nullptr); });
    }

    // The tests expect the record to hold its default values when they begin, while StoreDefaults
    // overwrites it, so the fixture holds this scope for the whole test.
    CDefaultSettingsScope defaults{BITMAP_DEFAULTS};
    CTempDir dir;
};

}  // namespace

TEST_F(BitmapObjectTest, NewObjectsTakeTheDefaultsAndStoreThemBack)
{
    CBitmapObject object(&window);
    EXPECT_EQ(object.GetType(), OBJ_BITMAP);
    EXPECT_EQ(object.GetVertexCount(), 1);
    EXPECT_EQ(object.GetWidth(), 3.0);
    EXPECT_EQ(object.GetHeight(), 2.0);
    EXPECT_EQ(object.GetFileName(), "");
    EXPECT_TRUE(GetBitmapDefaults().proportional);
    object.SetWidth(4);
    object.SetFileName("a\\b.bmp");
    object.StoreDefaults();
    // Built after StoreDefaults, so it shows that the constructor reads the stored record: width 4
    // instead of the 3 that the first object began with.
    CBitmapObject next(&window);
    EXPECT_EQ(next.GetWidth(), 4.0);
    EXPECT_EQ(next.GetFileName(), "a\\b.bmp");
    // Having a file name is not the same as having a picture; callers must be ready for a null
    // pointer.
    EXPECT_EQ(next.GetPicture(), nullptr);
}

// Picked anywhere inside, measured as its rectangle, with or without its picture.
TEST_F(BitmapObjectTest, RectangleIsFilledForPickingAndExtents)
{
    const std::string file = WriteBmp(dir, "red.bmp", 4, 2);
    // Both objects stay in the window at the same place. That does no harm, because the checks ask
    // the object itself and not the window.
    for (const std::string& name : {file, dir.File("missing.bmp")}) {
        CBitmapObject& object = Place(name, 1, 2, 3, 1.5);
        EXPECT_EQ(object.GetPicture() != nullptr, name == file);
        const BOX2D& box = object.GetBox();
        EXPECT_DOUBLE_EQ(box.xmin, 1);
        EXPECT_DOUBLE_EQ(box.ymin, 2);
        // The vertex is the corner with the smallest coordinates: 1 + 3 gives xmax 4, and 2 + 1.5
        // gives ymax 3.5.
        EXPECT_DOUBLE_EQ(box.xmax, 4);
        EXPECT_DOUBLE_EQ(box.ymax, 3.5);
        // The tolerance is kept far below the distances tested. The inner point lies 0.75 from the
        // nearest side, so it can be hit only if the inside counts, and the outer point lies 1
        // beyond the right side.
        window.SetPickTolerance(0.01);
        EXPECT_TRUE(object.HitTestPoint(2.5, 2.75));
        EXPECT_FALSE(object.HitTestPoint(5, 2.75));
        EXPECT_EQ(object.DistanceTo(2.5, 2.75, true), 0.0);
        // A device without a surface gets no picture.
        device.Clear();
        object.Draw();
        EXPECT_EQ(device.Count("FillPolygon"), 0);
        device.Clear();
        object.DrawRubberBand();
        // Four solid lines, one for each side of the rectangle, drawn whether or not the picture
        // was found.
        EXPECT_EQ(device.Count("DrawSolidLine"), 4);
    }
}

TEST_F(BitmapObjectTest, ObjectsOfOneFileShareOnePictureUntilTheFileChanges)
{
    const std::string file = WriteBmp(dir, "shared.bmp", 8, 4);
    // The counter keeps running from earlier reads, so the test notes its value here and compares
    // differences.
    const uint64_t reads = BitmapFileReads();
    std::vector<CBitmapObject*> objects;
    for (int i = 0; i < 50; ++i)
        objects.push_back(&Place(file, i, 0, 1, 1));
    // Fifty objects were rejoined and the file was read once; the other forty-nine got the picture
    // already loaded.
    EXPECT_EQ(BitmapFileReads(), reads + 1);
    EXPECT_EQ(objects.front()->GetPicture(), objects.back()->GetPicture());
    EXPECT_EQ(objects.front()->GetPicture()->Width(), 8u);
    // A copy reloads, and shares.
    auto copy = objects[0]->Clone();
    EXPECT_EQ(static_cast<CBitmapObject&>(*copy).GetPicture(), objects[0]->GetPicture());
    EXPECT_EQ(BitmapFileReads(), reads + 1);

    // A new picture in the same file is read again.
    WriteBmp(dir, "shared.bmp", 16, 4);
    // The two writes can fall within one tick of the file system's clock. Pushing the time two
    // seconds on makes the change visible to a comparison of file times.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    // The change is noticed when an object rejoins. This one call causes the second read, and the
    // object then holds the picture 16 pixels wide.
    objects[1]->Rejoin();
    EXPECT_EQ(BitmapFileReads(), reads + 2);
    EXPECT_EQ(objects[1]->GetPicture()->Width(), 16u);
}

TEST_F(BitmapObjectTest, StoredNamesAreTriedAsWrittenThenWithSlashes)
{
    const std::string file = WriteBmp(dir, "plan.bmp", 2, 2);
    std::string backslashed = file;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // A directory whose name ends like a picture file: it exists, so a test for existence alone
    // would let it through.
    std::filesystem::create_directory(dir.File("folder.bmp"));
    // An empty resolved name stands for "no file found"; the loop expects a null picture for
    // exactly those rows.
    const struct {
        std::string name;
        std::string resolved;
    } cases[] = {
        {file, file},
        {backslashed, file},
        {dir.File("folder.bmp"), ""},      // not a regular file
        {dir.File("none.bmp"), ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveBitmapPath(c.name), c.resolved) << c.name;
        EXPECT_EQ(LoadSharedPicture(c.name) != nullptr, !c.resolved.empty()) << c.name;
    }
    // A file that is no BMP gives an empty picture: nothing drawn, the rectangle kept.
    std::ofstream(dir.File("text.bmp")) << "not a bitmap";
    CBitmapObject& object = Place(dir.File("text.bmp"), 0, 0, 2, 2);
    // Null means that no file was found, an empty picture that a file was found but could not be
    // decoded. Code that uses the picture has to check for both.
    ASSERT_NE(object.GetPicture(), nullptr);
    EXPECT_TRUE(object.GetPicture()->IsEmpty());
    EXPECT_DOUBLE_EQ(object.GetBox().xmax, 2);
}

TEST_F(BitmapObjectTest, TurningMovesOnlyTheCorner)
{
    CBitmapObject& object = Place(WriteBmp(dir, "t.bmp", 2, 2), 2, 0, 3, 1);
    const POINT2D centre{0, 0};
    // A quarter turn about (0, 0) takes the corner from (2, 0) to (0, 2). Width and height are not
    // swapped, so the box runs from 0 to 3 in x; a rectangle that really turned would end at x =
    // 0.
    object.Rotate(90.0, &centre);
    object.Rejoin();
    EXPECT_NEAR_POINT(POINT2D({object.X(0), object.Y(0)}), 0, 2);
    EXPECT_EQ(object.GetPlanAngle(), 0.0);
    EXPECT_EQ(object.GetWidth(), 3.0);
    EXPECT_NEAR(object.GetBox().xmax, 3.0, 1e-9);
}

TEST_F(BitmapObjectTest, BinaryRecordIsExactAndDamageIsRefused)
{
    const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(OBJ_BITMAP);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->className, "CBitmapObject");
    const std::string file = WriteBmp(dir, "kat.bmp", 2, 2);
    CBitmapObject& object = Place(file, 1, 2, 3, 1.5);
    // The base part is written on its own, so the expected record spells out just what this class
    // adds: width, height and file name, in that order.
    const auto base = WrittenBody([&](ZEL_FILE& f) { object.WriteBase(f); });
    CByteBuilder expected;
    expected.Append(base).Double(3).Double(1.5).String(file);
    const auto bytes = Bytes(object);
    EXPECT_EQ(bytes, expected.bytes);
    ZEL_FILE in = ReaderOver(bytes);
    auto back = registration->readFromFile(in, &window, OBJ_BITMAP);
    ASSERT_NE(back, nullptr);
    // The reader must use up the record exactly, since whatever follows it in a file is read from
    // this position.
    EXPECT_EQ(in.BytesLeft(), 0u);
    auto& typed = static_cast<CBitmapObject&>(*back);
    EXPECT_EQ(typed.GetFileName(), file);
    // Loaded at once, shared with the object it was written from.
    EXPECT_EQ(typed.GetPicture(), object.GetPicture());
    EXPECT_EQ(Bytes(typed), bytes);

    // Cuts the record short at each length. The number refused must equal the full size, so no
    // shortened record passes, not even the empty one.
    const size_t refused = TruncateAtEveryLength(bytes, [&](ZEL_FILE& f) {
        return CBitmapObject::ReadFromFile(f, &window, OBJ_BITMAP) != nullptr;
    });
    EXPECT_EQ(refused, bytes.size());
    // A flipped byte may still give a valid record, such as another width, so no result is
    // demanded here. An object that was accepted must also get through computing its extents.
    FlipEveryByte(bytes, [&](ZEL_FILE& f) {
        auto read = CBitmapObject::ReadFromFile(f, &window, OBJ_BITMAP);
        if (read)
            read->UpdateExtents();
        return read != nullptr;
    });
    // The longest name accepted is 1023 bytes; from 1024 on the whole record is refused rather
    // than the name cut.
    for (const auto& [length, accepted] : {std::pair{size_t(1023), true},
                                           std::pair{size_t(1024), false},
                                           std::pair{size_t(100000), false}}) {
        CByteBuilder b;
        b.Append(base).Double(3).Double(1.5).String(std::string(length, 'x'));
        ZEL_FILE f = ReaderOver(b.bytes);
        EXPECT_EQ(CBitmapObject::ReadFromFile(f, &window, OBJ_BITMAP) != nullptr, accepted)
            << length;
    }
}

namespace {

class BmpCommandTest : public CommandTest {
protected:
    // The scope refers to the driver, so the driver must be declared before m_scope: members are
    // built in order of declaration and destroyed in reverse.
    BmpCommandTest() : m_scope(driver)
    {
        m_previous = SetBitmapSettingsDialog(&Dialog);
        // Static members outlive a single test, so they are cleared here before each one.
        s_dialogs = 0;
        s_fileGiven.clear();
    }
    ~BmpCommandTest() override { SetBitmapSettingsDialog(m_previous); }
    // Counts its runs; gives the defaults a file when the test has one.
    static bool Dialog(CDrawWnd*)
    {
        ++s_dialogs;
        if (!s_fileGiven.empty()) {
            BITMAP_DEFAULTS_RECORD d = GetBitmapDefaults();
            d.fileName = s_fileGiven;
            SetBitmapDefaults(d);
        }
        return true;
    }
    std::vector<CBitmapObject*> Bitmaps() const
    {
        std::vector<CBitmapObject*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_BITMAP)
                out.push_back(static_cast<CBitmapObject*>(object));
        return out;
    }
    // The raw pointer is taken before ownership moves to the window. It may be used only while the
    // window keeps the command; the test whose commands can end at once ignores it.
    CCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        CCommand* started = command.get();
        window->StartCommand(std::move(command));
        return started;
    }

    CDefaultSettingsScope defaults{BITMAP_DEFAULTS};
    CScriptedModalDriver driver;
    CTempDir dir;
    // The dialog is installed as a plain function without an object, so what it counts and what it
    // hands out must be static.
    static inline int s_dialogs = 0;
    static inline std::string s_fileGiven;

private:
    CModalDriverScope m_scope;
    BitmapSettingsDialog m_previous = nullptr;
};

}  // namespace

TEST_F(BmpCommandTest, PlacesThePictureAtTheClickAsOneUndoStep)
{
    const std::string file = WriteBmp(dir, "p.bmp", 4, 2);
    BITMAP_DEFAULTS_RECORD d = GetBitmapDefaults();
    d.fileName = file;
    SetBitmapDefaults(d);
    CCommand* command = Start(CBmpCommand::ID_BMP);
    EXPECT_EQ(command->GetContextToolbarId(), 15114);
    EXPECT_EQ(command->GetObjectKind(), OBJ_BITMAP);
    EXPECT_EQ(command->GetPointCount(), 1);
    Move(3, 4);
    // The command needs one point, so this click ends it. The object stands at (5, 6), not where
    // the cursor passed before.
    Click(5, 6);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    auto made = Bitmaps();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->X(0), 5);
    EXPECT_EQ(made[0]->Y(0), 6);
    ASSERT_NE(made[0]->GetPicture(), nullptr);
    EXPECT_EQ(made[0]->GetPicture()->Width(), 4u);
    // The corner at 5 plus the default width of 3; the 4 pixels of the picture do not set the
    // size.
    EXPECT_DOUBLE_EQ(made[0]->GetBox().xmax, 8);
    EXPECT_EQ(s_dialogs, 0);
    EXPECT_TRUE(driver.Boxes().empty());
    window->Undo();
    EXPECT_TRUE(Bitmaps().empty());
    window->Redo();
    EXPECT_EQ(Bitmaps().size(), 1u);
}

TEST_F(BmpCommandTest, MissingDefaultFileAsksTwiceThenGivesUp)
{
    // Boxes counts the messages and dialogs the runs of the settings dialog. In the last row each
    // of the two attempts opens the settings, reports the missing file and opens the dialog again:
    // 2 x 2 = 4 dialogs and 2 boxes.
    const struct {
        const char* name;
        int32_t id;
        bool fileFromDialog;
        int dialogs;
        size_t boxes;
        bool placing;
    } cases[] = {
        {"no file: told, dialog, told, dialog, done", CBmpCommand::ID_BMP, false, 2, 2, false},
        {"the dialog names a file: placing goes on", CBmpCommand::ID_BMP, true, 1, 1, true},
        // The second attempt starts with the option word again.
        {"settings first, then the missing file", CBmpCommand::ID_BMP_SETTINGS, false, 4, 2,
         false},
    };
    const std::string file = WriteBmp(dir, "later.bmp", 2, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog of an earlier row may have stored a file that exists, so each row starts from
        // fresh defaults and then names a missing one.
        TheSettings().InitRecord(BITMAP_DEFAULTS);
        BITMAP_DEFAULTS_RECORD d = GetBitmapDefaults();
        d.fileName = dir.File("gone.bmp");
        SetBitmapDefaults(d);
        s_dialogs = 0;
        s_fileGiven = c.fileFromDialog ? file : std::string();
        driver.Clear();
        Start(c.id);
        EXPECT_EQ(s_dialogs, c.dialogs);
        const auto boxes = driver.Boxes();
        // An assertion that stops the test, because the next lines index the first box.
        ASSERT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(boxes[0].text, ResText(57824));
        EXPECT_EQ(boxes[0].flags & MB_ICONINFORMATION, unsigned(MB_ICONINFORMATION));
        EXPECT_EQ(window->GetCommand()->IsIdle(), !c.placing);
        // Repeating gives the plain command, also when it was started through its settings
        // variant.
        EXPECT_EQ(window->GetLastRepeatableCommand(), CBmpCommand::ID_BMP);
        if (c.placing) {
            Click(1, 1);
            EXPECT_EQ(Bitmaps().size(), 1u);
        }
        // Ends whatever the row left running, so the next row starts from an idle window.
        window->CancelCommands();
    }
    // Escape while placing leaves nothing.
    Start(CBmpCommand::ID_BMP);
    Move(2, 2);
    Key(27);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
}
