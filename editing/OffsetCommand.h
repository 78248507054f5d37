#pragma once
// COffsetCommand: "OFFSET" draws a parallel copy of a picked line, arc, circle or hatch outline
// at the offset distance, on the side the user clicks, and goes on with the next object until
// the user ends it; all offsets of a run are one undo step. The distance is a drafting setting
// chosen in the context toolbar's combo box; a distance of zero makes the offset pass through
// the clicked side point and fixes the run's distance there. A hatch gives a ring of lines.

#include "model/Command.h"

#include <string>
#include <vector>


class COffsetCommand : public CCommand {
public:
    enum : int32_t {
        ID_OFFSET = 13220,
        ID_DISTANCE_COMBO = 17061,
        TOOLBAR_OFFSET = 15128,
        CURSOR_SELECT = 24450,
        CURSOR_POINT = 24100,
        CAPTION_OFFSET = 3480,
    };
    enum : int {
        IDS_PICK = 22340,
        IDS_SIDE = 22360,
    };
    // The byte of the drafting settings that holds the offset distance (a double).
    static constexpr size_t kDistanceField = 296;
    // The combo lists whole numbers up to this one.
    static constexpr int kLargestListedWhole = 20;

    COffsetCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void NextPoint() override;
    void Cancel() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    static double DistanceSetting();
    static void SetDistanceSetting(double distance);
    // The combo's texts for the setting d: "-", the whole numbers below d, d, the whole
    // numbers above it up to 20; d appears once.
    static std::vector<std::string> ComboItems(double d);
    // The run's distance (0: through the side point).
    double GetDistance() const { return m_distance; }
    int32_t GetCreatedCount() const { return m_created; }

private:
    void ShowPickPrompt() const;
    void OffsetLine(const POINT2D& side);
    void OffsetArcOrCircle(const POINT2D& side);
    void OffsetHatch(const POINT2D& side);
    // A new object of the run: drawn and recorded in the run's undo group.
    void Record(CDrawObject* object);

    double m_distance = 0.0;
    CDrawObject* m_object = nullptr;
    int32_t m_created = 0;
    // The history position where the run's group began (its opening caption).
    int32_t m_groupStart = -1;
    // The last offset would have left the model limit.
    bool m_refused = false;
};
