#pragma once
// What the settings sheets of the structural members (beams, columns, strip foundations,
// single footings) have alike over their records: the two label groups (name and size, each
// with a font, a colour, a letter height and an X/Y offset), the sides and corner of the
// labels, the name box, which for the defaults shows the window's next number of the kind
// after a fixed prefix and for one member that member's whole name, and the run of a sheet
// for one member through its kind's record.

#include "widgets/DlgItemHost.h"
#include "model/Settings.h"
#include "structure/MemberLabels.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CDrawObject;
class CDrawWnd;

// The controls of the two label groups on one page; the record's fields are the member's
// (LABEL_FONT_FIELDS, structure/MemberLabels.h).
struct LABEL_FONT_IDS {
    int nameGroup, nameHeight, nameColour, nameFont, nameX, nameY;
    int sizeGroup, sizeHeight, sizeColour, sizeFont, sizeX, sizeY;
};

// The texts of the groups and of the labels whose wording differs between the sheets.
struct LABEL_FONT_TEXTS {
    const char* nameGroup;
    const char* nameHeight;
    const char* nameX;
    const char* nameY;
    const char* sizeGroup;
    const char* sizeHeight;
    const char* sizeX;
    const char* sizeY;
};

// The twenty controls of the two groups, name group first, for a page's table.
std::vector<DLG_ITEM> LabelFontItems(const LABEL_FONT_IDS& ids, const LABEL_FONT_TEXTS& texts);
void ShowLabelFonts(CDlgItemHost& page, const CRawRecord& record, const LABEL_FONT_IDS& ids,
                    const LABEL_FONT_FIELDS& fields);
// A number that is no number reads as 0.
void TakeLabelFonts(const CDlgItemHost& page, CRawRecord& record, const LABEL_FONT_IDS& ids,
                    const LABEL_FONT_FIELDS& fields);

// The radios that put the name and the size on one side or the other of the member, and the
// four that put both together at a corner.
struct LABEL_PLACE_IDS {
    int nameFirst, nameSecond;  // the first radio stands for the record's byte set
    int sizeFirst, sizeSecond;
    int corners[4];             // by the corner number the record holds
};

struct LABEL_PLACE_FIELDS {
    size_t nameOnFirst, sizeOnFirst;  // bytes
    size_t corner;                    // int32; a number outside 0..3 checks no corner
};

void ShowLabelPlaces(CDlgItemHost& page, const CRawRecord& record, const LABEL_PLACE_IDS& ids,
                     const LABEL_PLACE_FIELDS& fields);
// With no corner checked the record keeps its corner.
void TakeLabelPlaces(const CDlgItemHost& page, CRawRecord& record, const LABEL_PLACE_IDS& ids,
                     const LABEL_PLACE_FIELDS& fields);

// The name box of a general page.
struct NAME_BOX {
    int prefixId;      // the static text of the prefix before the number
    int nameId;        // the edit
    int counter;       // the window's naming counter of the kind
    size_t maxChars;   // a member's name is cut to this many characters
};

// With a name the prefix goes and the box takes any text; without, the box shows the window's
// counter (1 without a window).
void ShowNameBox(CDlgItemHost& page, const NAME_BOX& box, CDrawWnd* window, const std::string* name);
// The name in capitals, or the number typed back into the window's counter.
void TakeNameBox(const CDlgItemHost& page, const NAME_BOX& box, CDrawWnd* window, std::string* name);

// The sheet for one member runs over its kind's record: the record takes the member's values
// while runSheet shows the sheet with the member's name in the buffer; on OK the member takes
// the record's values and the name and joins its neighbours again. The record comes back as
// it was either way. Returns what runSheet returns.
bool RunSheetForMember(SettingsRecord record, CDrawObject& member,
                       const std::function<bool(std::string* name)>& runSheet);
