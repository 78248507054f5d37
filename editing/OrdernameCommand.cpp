/*
 * Asks for a first name, collects picked objects by id and, on Enter, writes successive names to
 * them. Start splits the entry into m_naming, the first pick decides which types later picks may
 * hit, and each further pick toggles an object in m_picked. An entry's position in m_picked is the
 * index of its name, so a removal shifts the names after it and a skip must hold a place.
 * NameObjects clones the objects before renaming them, hands the clones to one undo record and
 * then regenerates the surroundings.
 */
#include "editing/OrdernameCommand.h"

#include "editing/UndoGroupBuilder.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {

// The registration is a side effect of initializing this constant; the constructor's cast to void
// only keeps it from being reported as unused.
const bool registered = RegisterCommandClass<COrdernameCommand>(
    "COrdernameCommand", {{COrdernameCommand::ID_ORDERNAME, "ORDERNAME"}});

// A letter of code page 1254: the ASCII letters and the accented and Turkish ones.
bool IsLetter1254(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    // These letters sit in the 0x80 to 0x9F block, apart from the main accented range tested
    // below.
    if (c == 0x8A || c == 0x8C || c == 0x9A || c == 0x9C || c == 0x9F)
        return true;
    // 0xD7 and 0xF7 are the multiplication and division signs, the two codes from 0xC0 up that are
    // not letters.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsRunMember(int32_t type) { return type == OBJ_BEAM || type == OBJ_TIE_BEAM; }

bool IsPanel(const CDrawObject& object) { return GetEffectiveType(object) == OBJ_PANEL; }

// The members that follow the object along its run, the object first; a run that comes back
// to a member already reached ends there.
std::vector<CDrawObject*> RunFrom(CDrawObject& object)
{
    std::vector<CDrawObject*> run{&object};
    const int32_t type = object.GetType();
    // Objects of other types have no run and are named alone.
    if (!IsRunMember(type) && type != OBJ_STRIP_FOUNDATION)
        return run;
    std::unordered_set<const CDrawObject*> reached{&object};
    CDrawObject* member = &object;
    for (;;) {
        // The walk asks for the continuation at vertex 1 of each member, so it goes one way.
        // Members before the object are not looked for, which is why Acceptable lets only the
        // start of a run be picked.
        CDrawObject* next = type == OBJ_STRIP_FOUNDATION ? GetFootingContinuationAtVertex(1, *member)
                                                         : GetContinuationAtVertex(1, *member);
        if (!next || !reached.insert(next).second)
            break;
        run.push_back(next);
        member = next;
    }
    return run;
}

}  // namespace

COrdernameCommand::COrdernameCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_ORDERNAME;
    m_objectSnapsAllowed = false;
}

// Works on code page bytes, where one character is one byte, so the last byte is the last
// character even for Turkish letters.
COrdernameCommand::NAMING COrdernameCommand::ParseFirstName(const std::string& entered)
{
    NAMING naming;
    naming.first = entered;
    const std::string bytes = Utf8ToCp1254(entered);
    const unsigned char last = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back());
    if (!bytes.empty() && IsLetter1254(last)) {
        naming.letterMode = true;
        return naming;
    }
    std::string text = bytes;
    // An empty entry also comes here, with last at 0, and becomes "1"; "K-" becomes "K-1". After
    // this step the text ends in a digit, so the number below has at least one.
    if (!IsDigit(last)) {
        text += '1';
        naming.first = Cp1254ToUtf8(text);
    }
    // Ends at the position of the first trailing digit: for "S12" that is 1, giving the prefix "S"
    // and the start number 12.
    size_t digits = text.size();
    while (digits > 0 && IsDigit(static_cast<unsigned char>(text[digits - 1])))
        --digits;
    naming.prefix = Cp1254ToUtf8(text.substr(0, digits));
    // At most seven digits are read, from the first of the run.
    naming.startNumber = std::strtol(text.substr(digits, 7).c_str(), nullptr, 10);
    return naming;
}

std::string COrdernameCommand::NextLetterName(const std::string& previous)
{
    std::string bytes = Utf8ToCp1254(previous);
    if (bytes.empty())
        return "A";
    // The unsigned view lets the comparison with 0xFF work where char is signed. An append may
    // move the string's bytes, so the reference must not be used after one.
    unsigned char& last = reinterpret_cast<unsigned char&>(bytes.back());
    if (last == 'z')
        bytes += 'a';
    else if (last == 'Z')
        bytes += 'A';
    else if (last == 0xFF)
        // The last code has no next one: a name never takes a NUL byte.
        bytes += 'a';
    else
        ++last;
    return Cp1254ToUtf8(bytes);
}

// In letter mode each name is made from the one before, so a single later name still needs the
// whole list built up to it.
std::vector<std::string> COrdernameCommand::Names(const NAMING& naming, size_t count)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        if (k == 0)
            names.push_back(naming.first);
        else if (naming.letterMode)
            names.push_back(NextLetterName(names.back()));
        else
            names.push_back(naming.prefix + std::to_string(naming.startNumber + long(k)));
    }
    return names;
}

void COrdernameCommand::Start()
{
    std::string name = "1";
    // A false result ends the command before anything is picked or changed.
    if (!ModalDriver().InputText(MainFrameWindow(), IDS_FIRST_NAME, name, kNameBufferSize - 1)) {
        m_done = true;
        return;
    }
    m_naming = ParseFirstName(name);
    m_letterMode = m_naming.letterMode;
    m_picked.clear();
    m_pointCount = 0;
    ShowStatusMessageId(IDS_SELECT_FIRST);
}

bool COrdernameCommand::Acceptable(CDrawObject& object) const
{
    switch (object.GetType()) {
    case OBJ_BEAM:
    case OBJ_TIE_BEAM:
        // The object must be the first of its run: naming goes forward from the picked object, so
        // a start in the middle would rename only part of the run.
        return FollowRunFromStart(object) == &object;
    case OBJ_STRIP_FOUNDATION:
        return FollowFootingRunFromStart(object) == &object;
    case OBJ_AXIS:
    case OBJ_COLUMN:
    case OBJ_SLAB:
    case OBJ_SINGLE_FOOTING:
    case OBJ_DOOR_WINDOW:
        return true;
    default:
        return false;
    }
}

void COrdernameCommand::FirstPoint()
{
    CDrawObject* object = m_window->HitTest(&m_cursorPoint);
    if (!object || !Acceptable(*object))
        return;
    m_firstType = object->GetType();
    // NextPoint compares this kind with OBJ_PANEL only. A panel has the type OBJ_BEAM, so the type
    // alone cannot tell it from an ordinary beam.
    m_firstKind = m_firstType == OBJ_BEAM && IsPanel(*object) ? OBJ_PANEL : 1000;
    object->Select();
    m_window->RebuildSelection();
    // The id is kept, not the pointer; it is looked up again when the object is needed, and an id
    // that finds nothing is passed over.
    m_picked.push_back(object->GetId());
    m_pointCount = 1;
    ShowNextIndex();
}

void COrdernameCommand::NextPoint()
{
    // A first column or panel lets later picks hit both columns and beams, and the panel test
    // below then drops ordinary beams. After other first picks, only the same type is hit.
    const bool columnOrPanel = m_firstType == OBJ_COLUMN || m_firstKind == OBJ_PANEL;
    CDrawObject* object = columnOrPanel ? m_window->HitTestTypes(&m_cursorPoint, {OBJ_COLUMN, OBJ_BEAM})
                                        : m_window->HitTestTypes(&m_cursorPoint, {m_firstType});
    if (!object || !Acceptable(*object))
        return;
    const bool beam = object->GetType() == OBJ_BEAM;
    // Columns and panels are named in one sequence; other beams stay out of it.
    if (columnOrPanel && beam && !IsPanel(*object))
        return;
    // A second pick closes the gap it leaves: with S5 and picks A, B, C, taking B out gives C the
    // name S6 instead of S7.
    auto it = std::find(m_picked.begin(), m_picked.end(), object->GetId());
    if (it != m_picked.end()) {
        object->Deselect(true);
        m_picked.erase(it);
    } else {
        object->Select();
        m_picked.push_back(object->GetId());
    }
    m_window->RebuildSelection();
    ShowNextIndex();
}

void COrdernameCommand::OnKey(uint32_t ch)
{
    switch (ch) {
    // The 0 uses up an index without an object: from S5, a pick, a space and another pick give S5
    // and S7.
    case ' ':
        m_picked.push_back(0);
        ShowNextIndex();
        return;
    case 13:
        NameObjects();
        return;
    // 27 is Escape, and 3 is the character that Ctrl+C sends.
    case 3:
    case 27:
        Cancel();
        return;
    default:
        CCommand::OnKey(ch);
    }
}

void COrdernameCommand::ShowNextIndex()
{
    std::string text = ResText(IDS_NEXT_INDEX);
    // Letter mode shows the whole next name, number mode the number without its prefix: after two
    // picks from S5 it shows 7.
    if (m_letterMode)
        text += Names(m_naming, m_picked.size() + 1).back();
    else
        text += std::to_string(m_naming.startNumber + long(m_picked.size()));
    ShowStatusMessage(text);
}

void COrdernameCommand::DeselectPicked()
{
    for (int32_t id : m_picked)
        if (CDrawObject* object = id ? m_window->FindObjectById(id) : nullptr)
            object->Deselect(true);
    m_window->RebuildSelection();
}

void COrdernameCommand::NameObjects()
{
    // There is one name for each entry, skips included, so index k serves both lists.
    const std::vector<std::string> names = Names(m_naming, m_picked.size());
    std::vector<std::unique_ptr<CDrawObject>> copies;
    // An object copied twice would be put back by its second, already renamed copy.
    std::unordered_set<int32_t> copied;
    CLocalRegeneration around;
    for (size_t k = 0; k < m_picked.size(); ++k) {
        CDrawObject* object = m_picked[k] ? m_window->FindObjectById(m_picked[k]) : nullptr;
        if (!object)
            continue;
        const std::string& name = names[k];
        // The length is measured in code page bytes, so a Turkish letter counts once and not as
        // its two UTF-8 bytes. The message does not stop the naming.
        if (Utf8ToCp1254(name).size() > kLongName)
            ShowStatusMessageId(IDS_NAME_TOO_LONG);
        // The run is followed before any name changes: a continuation has the same name.
        for (CDrawObject* member : RunFrom(*object)) {
            if (copied.insert(member->GetId()).second) {
                std::unique_ptr<CDrawObject> copy = member->Clone();
                // A member that cannot be copied could not be taken back: it keeps its name.
                if (!copy) {
                    // Taking the id out again lets a later pass try the copy anew instead of
                    // renaming the member without one.
                    copied.erase(member->GetId());
                    continue;
                }
                // The clone is taken before SetName and so carries the old name into the undo
                // record.
                copies.push_back(std::move(copy));
            }
            member->SetName(name);
            around.Note(*member);
        }
        object->Deselect(true);
    }
    m_window->RebuildSelection();
    // With no copies, as after Enter with only skips, no empty undo step is made.
    if (!copies.empty()) {
        CUndoGroupBuilder group(*m_window, IDS_UNDO_ORDERNAME);
        group.Push(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
        group.Finish();
    }
    around.RegenerateAround(*m_window);
    m_done = true;
}

void COrdernameCommand::Cancel()
{
    // Nothing was named: only the picked objects, drawn selected, are brought up to date.
    CLocalRegeneration around;
    for (int32_t id : m_picked)
        if (const CDrawObject* object = id ? m_window->FindObjectById(id) : nullptr)
            around.Note(*object);
    DeselectPicked();
    around.RegenerateAround(*m_window);
    CCommand::Cancel();
}
