/*
 * Places a single footing under a column the user picks. Control moves through three states:
 * picking the column, placing the footing as a rubber band, and naming it, after which Commit
 * hands it to the window's objects and the undo list. NextPoint advances the state, while OnKey
 * and the toolbar combos alter the hanging footing. The band is drawn by inversion, so
 * m_rubberBandHidden must tell truly whether it is on screen. The footing belongs to the command
 * until Commit, and the column is only referred to.
 */
#include "structure/SbsmnCommand.h"

#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/ModelLimit.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "structure/Column.h"
#include "structure/ObjectNameStep.h"
#include "structure/SingleFooting.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The words after "SBSMN" are the ones Start compares with its option, so both places must change
// together.
const bool registered = RegisterCommandClass<CSbsmnCommand>(
    "CSbsmnCommand", {{CSbsmnCommand::ID_FOOTING, "SBSMN"},
                      {CSbsmnCommand::ID_FOOTING_CENTER, "SBSMN CENTER"},
                      {CSbsmnCommand::ID_FOOTING_CORNER, "SBSMN CORNER"},
                      {CSbsmnCommand::ID_FOOTING_MID, "SBSMN MID"},
                      {CSbsmnCommand::ID_FOOTING_SETTINGS, "SBSMN SETTINGS"}});

FootingSettingsSheetRunner g_sheetRunner = nullptr;

// Drawing the same band a second time in this mode restores the pixels, which is how the band is
// erased.
constexpr int kInvert = 6;
constexpr uint32_t kCtrlC = 3, kEnter = 13, kEsc = 27, kSpace = 32;

} // namespace

// Returns the runner that was set before, so a caller can put it back later.
FootingSettingsSheetRunner SetFootingSettingsSheetRunner(FootingSettingsSheetRunner runner)
{
    return std::exchange(g_sheetRunner, runner);
}

// Without a runner the result is false and no sheet is shown.
bool RunFootingSettingsSheet(const FOOTING_SHEET_REQUEST& request)
{
    return g_sheetRunner && g_sheetRunner(request);
}

CSbsmnCommand::CSbsmnCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_FOOTING;
    m_contextToolbarId = TOOLBAR_FOOTING;
    m_objectKind = OBJ_SINGLE_FOOTING;
}

CSbsmnCommand::~CSbsmnCommand() = default;

// The box is filled by TakeColumnFrame in FirstPoint, so this and BoxDepth describe the column
// only after one has been picked.
double CSbsmnCommand::BoxWidth() const
{
    return m_columnBox.end.x - m_columnBox.start.x;
}

double CSbsmnCommand::BoxDepth() const
{
    return m_columnBox.end.y - m_columnBox.start.y;
}

void CSbsmnCommand::Start()
{
    const CRawRecord r = TheSettings().Record(FOOTING_DEFAULTS);
    for (int size = 100; size <= 400; size += 20)
        AddToolbarComboItem(ID_WIDTH_COMBO, std::to_string(size));
    // The defaults are held in metres and the combos show centimetres, so a width of 1.2 is
    // selected as "120".
    SelectToolbarComboItem(ID_WIDTH_COMBO, FormatNumber(100.0 * r.GetDouble(FootingField::Width)));
    for (int size = 100; size <= 300; size += 20)
        AddToolbarComboItem(ID_LENGTH_COMBO, std::to_string(size));
    SelectToolbarComboItem(ID_LENGTH_COMBO, FormatNumber(100.0 * r.GetDouble(FootingField::Height)));

    m_footing.reset();
    m_column = nullptr;
    m_objectKind = OBJ_SINGLE_FOOTING;
    m_pointCount = STATE_PICK_COLUMN;
    // Holds for the plain command; the CENTER, CORNER and MID options below replace it.
    m_placement = CSingleFooting::PLACE_ECCENTRIC;
    m_position = 0;
    // The command draws its own rubber band, and only while a footing hangs.
    m_rubberBandHidden = true;
    const std::string option = GetOptionWord(1);
    if (option == "SETTINGS") {
        FOOTING_SHEET_REQUEST request;
        request.window = m_window;
        RunFootingSettingsSheet(request);
        // Once the sheet closes the command carries on as the plain one. Repeating it then starts
        // a footing instead of opening the sheet again.
        m_commandId = ID_FOOTING;
        m_window->SetLastRepeatableCommand(ID_FOOTING);
        m_position = 0;
    } else if (option == "CENTER" || option == "CORNER" || option == "MID") {
        m_placement = option == "CENTER"   ? CSingleFooting::PLACE_CENTRED
                      : option == "CORNER" ? CSingleFooting::PLACE_CORNER
                                           : CSingleFooting::PLACE_SIDE;
        m_position = 0;
    }
    ShowStatusMessageId(IDS_PICK_COLUMN);
}

void CSbsmnCommand::Update()
{
    // Picking stops once a column is chosen; FirstPoint uses the object found here.
    if (m_pointCount != STATE_PICK_COLUMN)
        return;
    PickObject();
    const int32_t previous = m_cursorId;
    if (!m_pickedObject)
        m_cursorId = CURSOR_FOOTING;
    else if (m_pickedObject->GetType() == OBJ_COLUMN)
        m_cursorId = CURSOR_ON_COLUMN;
    if (m_cursorId != previous)
        SetCursor();
}

void CSbsmnCommand::FirstPoint()
{
    CDrawObject* picked = m_pickedObject;
    // The type test also guards the static_cast below. The state is set back because NextPoint has
    // already put it to 0.
    if (!picked || picked->GetType() != OBJ_COLUMN) {
        // Only a column starts a footing.
        m_pointCount = STATE_PICK_COLUMN;
        return;
    }
    m_column = static_cast<CColumn*>(picked);
    auto footing = std::make_unique<CSingleFooting>(m_window);
    footing->SetPlacement(m_placement, m_position);
    // The column's box must be taken before ApplyPlacement, which works from its width and depth.
    m_columnBox = footing->TakeColumnFrame(*m_column);
    footing->ApplyPlacement(BoxWidth(), BoxDepth());
    m_footing = std::move(footing);
    m_nameEdited = false;
    m_pointCount = STATE_PLACING;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

// Toggles the band: one call shows it and the next, with unchanged geometry, removes it. It leaves
// m_rubberBandHidden alone, so the callers must keep that flag in step.
void CSbsmnCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_footing)
        return;
    const int previous = device->SetROP2(kInvert);
    m_footing->ComputeInnerFrame(BoxWidth(), BoxDepth());
    m_footing->DrawRubberBand();
    device->SetROP2(previous);
}

void CSbsmnCommand::ReplaceBand()
{
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_footing->ApplyPlacement(BoxWidth(), BoxDepth());
    DrawRubberBand();
    m_rubberBandHidden = false;
}

// One click means three things by state: take the column, fix the placement and ask for a name, or
// accept the name and commit.
void CSbsmnCommand::NextPoint()
{
    if (m_pointCount == STATE_PICK_COLUMN) {
        m_pointCount = 0;
        FirstPoint();
        return;
    }
    if (!m_footing)
        return;
    if (m_pointCount == STATE_NAMING) {
        Commit();
        return;
    }
    // The band has to go before the real footing is drawn, since only the same inverted drawing
    // can remove it.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    ShowObjectNamePrompt(m_footing->GetName());
    m_footing->ComputeInnerFrame(BoxWidth(), BoxDepth());
    m_footing->BuildPlanLines(m_footing->GetOutline());
    m_footing->PlaceLabels();
    m_footing->Draw();
    m_pointCount = STATE_NAMING;
    // Fast drawing skips the naming step and keeps the name the footing already has.
    if (FastDrawingMode())
        Commit();
}

void CSbsmnCommand::Commit()
{
    // The counter moves on only when the proposed name was kept, so a typed name uses up no
    // number.
    if (!m_nameEdited) {
        m_window->SetNamingCounter(COUNTER_SINGLE_FOUNDATION,
                                   m_window->GetNamingCounter(COUNTER_SINGLE_FOUNDATION) + 1);
    }
    // The command gives up ownership here, so a later reset or its destructor cannot delete the
    // footing now in the window's list.
    CSingleFooting* footing = m_footing.release();
    footing->AssignNewId();
    footing->Rejoin();
    footing->AddParent(*m_column, true);
    m_window->GetObjects().Add(footing);
    footing->Regenerate();
    footing->FollowParents();
    footing->FinishGeometry();
    footing->UpdateExtents();
    footing->Render(false);
    // A new footing makes the undone steps obsolete, so they are dropped before its own undo
    // record is pushed.
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(footing, true));
    m_pointCount = 0;
    m_column = nullptr;
    m_done = true;
}

void CSbsmnCommand::OnKey(uint32_t ch)
{
    if (ch == kCtrlC || ch == kEsc) {
        Cancel();
        m_done = true;
        return;
    }
    if (m_footing && m_pointCount == STATE_PLACING) {
        if (ch == kSpace) {
            // Swaps the sides, so a footing of 1.2 by 2.0 becomes 2.0 by 1.2.
            const double width = m_footing->GetWidth();
            m_footing->SetWidth(m_footing->GetHeight());
            m_footing->SetHeight(width);
            ReplaceBand();
            return;
        }
        if (ch == 'S' || ch == 's') {
            // Steps through positions 0 to 3 and then returns to 0.
            m_position = (m_position + 1) % 4;
            m_footing->SetPlacement(m_placement, m_position);
            ReplaceBand();
            return;
        }
        CCommand::OnKey(ch);
        return;
    }
    if (m_footing && m_pointCount == STATE_NAMING) {
        if (ch == kEnter) {
            Commit();
            return;
        }
        std::string name = m_footing->GetName();
        const NAME_KEY result = ApplyNameKey(name, ch);
        if (result == NAME_KEY::Refused)
            ModalDriver().Beep();
        if (result != NAME_KEY::Changed)
            return;
        // Erased while it still holds the old name, so that what is removed matches what was
        // drawn.
        m_footing->Erase();
        m_footing->SetName(name);
        m_nameEdited = true;
        m_footing->Draw();
        ShowObjectNamePrompt(name);
    }
}

void CSbsmnCommand::Cancel()
{
    // What is on screen depends on the state: a drawn footing while naming, an inverted band while
    // placing. Both need m_footing, so it is released only afterwards.
    if (m_footing) {
        if (m_pointCount == STATE_NAMING)
            m_footing->Erase();
        else if (m_pointCount != STATE_PICK_COLUMN && !m_rubberBandHidden)
            DrawRubberBand();
    }
    m_footing.reset();
    m_column = nullptr;
    m_rubberBandHidden = true;
    m_pointCount = STATE_PICK_COLUMN;
    m_done = true;
}

void CSbsmnCommand::OnBarCommand(int32_t commandId, int32_t code)
{
    if (commandId == ID_WIDTH_COMBO || commandId == ID_LENGTH_COMBO)
        OnComboText(commandId, ToolbarComboText(commandId));
    else
        CCommand::OnBarCommand(commandId, code);
}

void CSbsmnCommand::OnComboText(int32_t commandId, const std::string& text)
{
    const double value = std::atof(text.c_str());
    // atof gives 0 for text that is no number, which fails here. The negated comparison refuses
    // NaN as well.
    if (!(value > kEps) || !std::isfinite(value))
        return;
    const bool width = commandId == ID_WIDTH_COMBO;
    // The combo takes centimetres.
    const double size = value * 0.01;
    if (!AcceptWithinModelLimit(size))
        return;
    // Stored even when no footing is hanging, and kept even if the hanging one turns out too small
    // for its column below.
    TheSettings().Record(FOOTING_DEFAULTS).SetDouble(width ? FootingField::Width : FootingField::Height,
                                                     size);
    if (!m_footing || !m_column || m_pointCount != STATE_PLACING)
        return;
    // The old band is removed before the size changes, because inversion cancels only over
    // identical geometry.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    const double old = width ? m_footing->GetWidth() : m_footing->GetHeight();
    width ? m_footing->SetWidth(size) : m_footing->SetHeight(size);
    // A size that does not fit the column is undone, and the earlier placement still suits the
    // restored size. For example, "150" tries 1.5 m and falls back to the old value if the column
    // does not fit.
    if (m_footing->FitsColumn(BoxWidth(), BoxDepth()))
        m_footing->ApplyPlacement(BoxWidth(), BoxDepth());
    else
        width ? m_footing->SetWidth(old) : m_footing->SetHeight(old);
    DrawRubberBand();
    m_rubberBandHidden = false;
}
