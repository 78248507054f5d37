/*
 * Holds the parts that the settings sheets of several member kinds share: label fonts, label
 * places and the name box. Each Show function fills controls from a settings record and its Take
 * partner writes them back, with the control ids and record offsets supplied by the caller.
 * RunSheetForMember lets a sheet written for the defaults edit one member, by lending it the
 * settings record for the length of the run.
 */
#include "structure/dialogs/MemberSheetFields.h"

#include "widgets/ColorButton.h"
#include "widgets/NumEdit.h"
#include "widgets/PushButton.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/SavedRecord.h"
#include "platform/Cp1254.h"

#include <cstdlib>

namespace {

// The minus sign is needed because the label offsets in X and Y share this set with the heights.
constexpr const char* kNumbers = "0123456789.-";

}  // namespace

// Builds the items of both label groups for a page's item table. The captions carry -1 because
// nothing looks them up; the other ids must be the ones later given to ShowLabelFonts and
// TakeLabelFonts, or those would address the wrong controls.
std::vector<DLG_ITEM> LabelFontItems(const LABEL_FONT_IDS& ids, const LABEL_FONT_TEXTS& texts)
{
    return {
        {ids.nameGroup, DlgKind::Group, texts.nameGroup},
        {-1, DlgKind::Static, texts.nameHeight, 0, ids.nameGroup},
        {ids.nameHeight, DlgKind::Edit, nullptr, 0, ids.nameGroup, kNumbers},
        {-1, DlgKind::Static, "Yazı rengi :", 0, ids.nameGroup},
        {ids.nameColour, DlgKind::ColorButton, nullptr, 0, ids.nameGroup},
        {ids.nameFont, DlgKind::FontButton, nullptr, 0, ids.nameGroup},
        {-1, DlgKind::Static, texts.nameX, 0, ids.nameGroup},
        {ids.nameX, DlgKind::Edit, nullptr, 0, ids.nameGroup, kNumbers},
        {-1, DlgKind::Static, texts.nameY, 0, ids.nameGroup},
        {ids.nameY, DlgKind::Edit, nullptr, 0, ids.nameGroup, kNumbers},
        {ids.sizeGroup, DlgKind::Group, texts.sizeGroup},
        {-1, DlgKind::Static, texts.sizeHeight, 0, ids.sizeGroup},
        {ids.sizeHeight, DlgKind::Edit, nullptr, 0, ids.sizeGroup, kNumbers},
        {-1, DlgKind::Static, "Yazı rengi :", 0, ids.sizeGroup},
        {ids.sizeColour, DlgKind::ColorButton, nullptr, 0, ids.sizeGroup},
        {ids.sizeFont, DlgKind::FontButton, nullptr, 0, ids.sizeGroup},
        {-1, DlgKind::Static, texts.sizeX, 0, ids.sizeGroup},
        {ids.sizeX, DlgKind::Edit, nullptr, 0, ids.sizeGroup, kNumbers},
        {-1, DlgKind::Static, texts.sizeY, 0, ids.sizeGroup},
        {ids.sizeY, DlgKind::Edit, nullptr, 0, ids.sizeGroup, kNumbers},
    };
}

void ShowLabelFonts(CDlgItemHost& page, const CRawRecord& record, const LABEL_FONT_IDS& ids,
                    const LABEL_FONT_FIELDS& fields)
{
    // Pairs each control with its place in the record. TakeLabelFonts repeats the same pairs, so a
    // field added here must be added there too, or its edits are lost.
    const std::pair<int, size_t> numbers[] = {
        {ids.nameHeight, fields.nameHeight}, {ids.nameX, fields.nameX}, {ids.nameY, fields.nameY},
        {ids.sizeHeight, fields.sizeHeight}, {ids.sizeX, fields.sizeX}, {ids.sizeY, fields.sizeY}};
    for (const auto& [id, offset] : numbers)
        page.SetDlgItemDouble(id, record.GetDouble(offset));
    // A page without one of the font or colour buttons is allowed: the missing one is skipped.
    for (const auto& [id, offset] : {std::pair{ids.nameFont, fields.nameFont}, std::pair{ids.sizeFont, fields.sizeFont}})
        if (auto* font = page.Item<CPushButton>(id))
            font->m_font = record.GetLogFont(offset);
    for (const auto& [id, offset] :
         {std::pair{ids.nameColour, fields.nameColour}, std::pair{ids.sizeColour, fields.sizeColour}})
        if (auto* swatch = page.Item<CColorButton>(id))
            swatch->SetColor(record.GetInt(offset));
}

void TakeLabelFonts(const CDlgItemHost& page, CRawRecord& record, const LABEL_FONT_IDS& ids,
                    const LABEL_FONT_FIELDS& fields)
{
    const std::pair<int, size_t> numbers[] = {
        {ids.nameHeight, fields.nameHeight}, {ids.nameX, fields.nameX}, {ids.nameY, fields.nameY},
        {ids.sizeHeight, fields.sizeHeight}, {ids.sizeX, fields.sizeX}, {ids.sizeY, fields.sizeY}};
    for (const auto& [id, offset] : numbers) {
        double value = 0.0;
        page.GetDlgItemDouble(id, &value);
        record.SetDouble(offset, value);
    }
    // The chosen font lives in the button, not in its text. Without the button the record keeps
    // its old font.
    for (const auto& [id, offset] : {std::pair{ids.nameFont, fields.nameFont}, std::pair{ids.sizeFont, fields.sizeFont}})
        if (auto* font = page.Item<CPushButton>(id))
            record.SetLogFont(offset, font->m_font);
    for (const auto& [id, offset] :
         {std::pair{ids.nameColour, fields.nameColour}, std::pair{ids.sizeColour, fields.sizeColour}})
        if (auto* swatch = page.Item<CColorButton>(id))
            record.SetInt(offset, swatch->GetColor());
}

void ShowLabelPlaces(CDlgItemHost& page, const CRawRecord& record, const LABEL_PLACE_IDS& ids,
                     const LABEL_PLACE_FIELDS& fields)
{
    // Exactly one button of each pair is checked, and nothing is unchecked, so this expects a page
    // where no choice has been made yet.
    page.CheckDlgButton(record.GetByte(fields.sizeOnFirst) ? ids.sizeFirst : ids.sizeSecond, 1);
    page.CheckDlgButton(record.GetByte(fields.nameOnFirst) ? ids.nameFirst : ids.nameSecond, 1);
    const int32_t corner = record.GetInt(fields.corner);
    // A corner outside 0 to 3 checks no button. With a stored 5 the page shows no choice, and
    // TakeLabelPlaces then leaves the 5 in place unless the user picks a corner.
    if (corner >= 0 && corner < 4)
        page.CheckDlgButton(ids.corners[corner], 1);
}

void TakeLabelPlaces(const CDlgItemHost& page, CRawRecord& record, const LABEL_PLACE_IDS& ids,
                     const LABEL_PLACE_FIELDS& fields)
{
    // Only the first button of each pair is read; anything else counts as the second and stores 0.
    record.SetByte(fields.sizeOnFirst, page.IsDlgButtonChecked(ids.sizeFirst) ? 1 : 0);
    record.SetByte(fields.nameOnFirst, page.IsDlgButtonChecked(ids.nameFirst) ? 1 : 0);
    for (int32_t corner = 0; corner < 4; ++corner) {
        if (page.IsDlgButtonChecked(ids.corners[corner])) {
            record.SetInt(fields.corner, corner);
            break;
        }
    }
}

void ShowNameBox(CDlgItemHost& page, const NAME_BOX& box, CDrawWnd* window, const std::string* name)
{
    // The name pointer selects the mode: a member's own name when given, otherwise the next number
    // of the window's counter, or 1 without a window. TakeNameBox must get the same choice, or it
    // would read a number as a name.
    if (name) {
        // The box holds the whole name.
        page.SetDlgItemText(box.prefixId, "");
        if (auto* edit = page.Item<CNumEdit>(box.nameId))
            edit->SetAllowed("");
        page.SetDlgItemText(box.nameId, *name);
    } else {
        page.SetDlgItemInt(box.nameId, window ? window->GetNamingCounter(box.counter) : 1);
    }
}

void TakeNameBox(const CDlgItemHost& page, const NAME_BOX& box, CDrawWnd* window, std::string* name)
{
    // The text is cut to the limit first and then put in Turkish upper case, so "i" becomes "İ".
    if (name)
        *name = ToUpperTurkish(Utf8Truncate(page.GetDlgItemText(box.nameId), box.maxChars));
    else if (window)
        window->SetNamingCounter(box.counter, std::atoi(page.GetDlgItemText(box.nameId).c_str()));
}

// Runs a sheet on one member by way of the defaults record. The record is saved first, then
// overwritten with the member's values, which the sheet edits as if they were defaults. On OK they
// are loaded back into the member together with the name; after a cancel the member is not
// changed.
bool RunSheetForMember(SettingsRecord record, CDrawObject& member,
                       const std::function<bool(std::string* name)>& runSheet)
{
    const CSavedRecord saved(record);
    member.StoreDefaults();
    std::string name = member.GetName();
    const bool ok = runSheet(&name);
    if (ok) {
        // Has to happen before PutBack, while the record still holds the edited values. Rejoin
        // comes last, so it works with the new values and name.
        member.LoadDefaults();
        member.SetName(name);
        member.Rejoin();
    }
    // Runs after OK and cancel alike; without it the member's values would stay behind as the
    // defaults for new objects.
    saved.PutBack();
    return ok;
}
