/*
 * Places a bitmap object with one click. Start goes straight on to FirstPoint, which makes the
 * object before the click and keeps it only if its file is found. Update then moves its vertex 0
 * with the cursor, and NextPoint hands it to the drawing. A null m_object means that nothing is
 * being placed, and Update, NextPoint and DrawRubberBand return at once.
 */
#include "drafting/BmpCommand.h"

#include "drafting/BitmapObject.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

#include <utility>

namespace {

BitmapSettingsDialog g_settingsDialog = nullptr;

const bool registered = RegisterCommandClass<CBmpCommand>(
    "CBmpCommand",
    {{CBmpCommand::ID_BMP, "BMP"}, {CBmpCommand::ID_BMP_SETTINGS, "BMP SETTINGS"}});

// The default file is asked for once more after the first miss.
constexpr int kMaxAttempts = 2;

} // namespace

BitmapSettingsDialog SetBitmapSettingsDialog(BitmapSettingsDialog dialog)
{
    return std::exchange(g_settingsDialog, dialog);
}

bool RunBitmapSettingsDialog(CDrawWnd* window)
{
    // With no dialog installed this gives false, the same answer as a dialog that was not
    // accepted.
    return g_settingsDialog && g_settingsDialog(window);
}

CBmpCommand::CBmpCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
    m_contextToolbarId = TOOLBAR_BMP;
    m_objectKind = OBJ_BITMAP;
}

CBmpCommand::~CBmpCommand() = default;

void CBmpCommand::RunSettingsDialog()
{
    RunBitmapSettingsDialog(m_window);
    // The command goes on as plain BMP whatever the dialog answered, and a repeat starts without
    // the dialog.
    m_commandId = ID_BMP;
    m_window->SetLastRepeatableCommand(ID_BMP);
}

void CBmpCommand::Start()
{
    m_objectKind = OBJ_BITMAP;
    if (GetOptionWord(1) == "SETTINGS")
        RunSettingsDialog();
    m_object.reset();
    ++m_attempts;
    FirstPoint();
}

void CBmpCommand::FirstPoint()
{
    if (m_object || m_done)
        return;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    auto object = std::make_unique<CBitmapObject>(m_window);
    if (!ResolveBitmapPath(object->GetFileName()).empty()) {
        object->AssignNewId();
        m_object = std::move(object);
        return;
    }
    m_pointCount = 0;
    ShowStatusMessageId(IDS_FILE_MISSING);
    MessageBoxRes(IDS_FILE_MISSING, MB_ICONINFORMATION);
    RunSettingsDialog();
    // Start has already counted this try: a first miss finds m_attempts at 1 and starts again, a
    // second finds 2 and ends the command. The dialog has run in both cases.
    if (m_attempts < kMaxAttempts) {
        Start();
        return;
    }
    m_done = true;
}

void CBmpCommand::Update()
{
    if (!m_object)
        return;
    // The band is inverted, so it is erased at the old place before vertex 0 moves.
    EraseBand();
    m_object->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CBmpCommand::NextPoint()
{
    if (!m_object)
        return;
    EraseBand();
    m_object->SetVertexXY(0, m_cursorPoint.x, m_cursorPoint.y);
    CDrawObject* added = AddToDrawing(std::move(m_object), true);
    // A placed picture is one undo step like any other object.
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}

void CBmpCommand::Cancel()
{
    if (m_pointCount != 0)
        EraseBand();
    m_object.reset();
    m_pointCount = 0;
    m_done = true;
}

void CBmpCommand::DrawRubberBand()
{
    if (!m_object)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_object->DrawRubberBand(); });
}
