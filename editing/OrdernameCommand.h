#pragma once
// COrdernameCommand: "ORDERNAME" names members and openings in the order the user picks them,
// counting up the trailing number or letter of a first name: S5 gives S5, S6, S7; Y gives Y,
// Z, ZA. Space skips an index, a second pick takes an object out, Enter names them all in one
// undo step. A beam or strip footing run takes its first member's name on every member.

#include "model/Command.h"

#include <string>
#include <vector>

class COrdernameCommand : public CCommand {
public:
    enum : int32_t { ID_ORDERNAME = 13740, CURSOR_ORDERNAME = 24450 };
    enum : int {
        IDS_UNDO_ORDERNAME = 3760,
        IDS_SELECT_FIRST = 23550,
        IDS_FIRST_NAME = 23570,
        IDS_NAME_TOO_LONG = 23580,
        IDS_NEXT_INDEX = 25170,
    };
    // The entry holds 17 characters (an 18-byte buffer).
    static constexpr int kNameBufferSize = 18;
    // Longer names are cut when set; the user is told.
    static constexpr size_t kLongName = 40;

    COrdernameCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;

    bool IsLetterMode() const { return m_letterMode; }
    // Picked object ids in order; 0 marks a skipped index.
    const std::vector<int32_t>& GetPicked() const { return m_picked; }

    // The name an index gets from the entered name: number mode counts up the trailing
    // number, letter mode advances the last letter ("z" and "Z" grow by a letter).
    struct NAMING {
        bool letterMode = false;
        std::string first;   // the name of index 0
        std::string prefix;  // number mode: the name without its trailing digits
        long startNumber = 0;
    };
    // The mode and parts of an entered name; a name ending in neither a letter nor a digit
    // gets a 1 appended.
    static NAMING ParseFirstName(const std::string& entered);
    static std::string NextLetterName(const std::string& previous);
    // Names of indexes 0..count-1.
    static std::vector<std::string> Names(const NAMING& naming, size_t count);

private:
    // The object passes the tests of a pick (type, and the start of its run).
    bool Acceptable(CDrawObject& object) const;
    void ShowNextIndex();
    void NameObjects();
    void DeselectPicked();

    bool m_letterMode = false;
    int32_t m_firstType = 0;
    int32_t m_firstKind = 1000;
    NAMING m_naming;
    std::vector<int32_t> m_picked;
};
