#pragma once
// COinfoCommand: "OINFO" shows an object's main values (kind, name, layer and, for the kinds
// that have them, points, direction, length, levels and sizes) in a read-only sheet: for each
// selected object in turn, or for each object picked while the command runs.

#include "model/Command.h"

#include <string>

class COinfoCommand : public CCommand {
public:
    enum : int32_t { ID_OINFO = 40012 };
    enum : int { IDS_SELECT_OBJECT = 22910 };

    COinfoCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}

    // The sheet's text: one line per value, lines joined by line breaks.
    static std::string InfoText(const CDrawObject& object);
};
