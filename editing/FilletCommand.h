#pragma once
// CFilletCommand: "FILLET" joins two lines, arcs or circles by a tangent arc of the fillet
// radius (the settings), cutting back or lengthening the lines and arcs to the touching
// points; with radius zero they end at their crossing. Where several arcs fit (an arc or a
// circle takes part) the candidates are listed once and the one nearest to the choosing point
// is taken: the second click for two circles, else the cursor, previewed until a third click.
// Each join is one undo step. "FILLET SETTINGS" opens the settings first.

#include "editing/EditingCommand.h"

#include <vector>

class CReplacementStep;

class CFilletCommand : public CEditingCommand {
public:
    enum : int32_t {
        ID_FILLET = 13950,
        ID_FILLET_SETTINGS = 13970,
        CAPTION_FILLET = 3860,
        TOOLBAR_FILLET = 15113,
    };
    enum : int {
        IDS_FIRST_OBJECT = 23980,
        IDS_SECOND_OBJECT = 23990,
        IDS_NO_FILLET = 24000,
        IDS_NO_ZERO_FILLET = 24010,
    };
    enum PAIR_KIND : int32_t {
        PAIR_NONE = 0,
        PAIR_CIRCLES = 1,
        PAIR_ARCS = 2,
        PAIR_LINES = 3,
        PAIR_CIRCLE_ARC = 4,
        PAIR_CIRCLE_LINE = 5,
        PAIR_LINE_ARC = 6,
    };
    // Choice distances start above any real one.
    static constexpr double kNoDistance = 1.7e200;
    static constexpr int kNoCandidate = -1000;

    // The geometry of a line (two ends), a circle (centre, radius) or an arc (and its angles,
    // degrees, counter-clockwise from start to end).
    struct WORK_RECORD {
        POINT2D p0, p1;
        POINT2D centre;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
    };
    // A possible fillet arc, counter-clockwise from start to end.
    struct CANDIDATE {
        double cx = 0.0, cy = 0.0, radius = 0.0;
        int32_t flag = 1;
        double start = 0.0, end = 0.0;
    };

    CFilletCommand(CDrawWnd* window, const std::string& name);
    ~CFilletCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    PAIR_KIND GetPairKind() const { return m_kind; }
    const std::vector<CANDIDATE>& GetCandidates() const { return m_candidates; }
    const CANDIDATE& GetFilletArc() const { return m_fillet; }
    bool GetSideFlag() const { return m_side; }
    const WORK_RECORD& GetWork(int i) const { return i == 0 ? m_work1 : m_work2; }

    // Candidate generation, choice and fitting.
    static void AddCircleCandidates(const WORK_RECORD& c1, const WORK_RECORD& c2, double radius,
                                    std::vector<CANDIDATE>& list);
    static void AddLineCandidates(const WORK_RECORD& circle, const WORK_RECORD& line, double radius,
                                  std::vector<CANDIDATE>& list);
    static void AddLineCandidate(const WORK_RECORD& circle, const WORK_RECORD& line, const POINT2D& centre,
                                 double radius, std::vector<CANDIDATE>& list);
    static bool FitArc(WORK_RECORD& arc, const CANDIDATE& fillet, bool side);
    static bool FitLine(const CANDIDATE& fillet, bool side, WORK_RECORD& line);
    static void SetArcEndToAngle(WORK_RECORD& arc, const POINT2D& pick, double angle);
    // The candidate nearest to the point that the objects fit; kNoCandidate for none. The
    // work records are fitted to it.
    int ChooseCandidate(const POINT2D& point);

protected:
    bool PicksAtClick() const override { return false; }

private:
    enum class RESULT { Failed, Done, Choose };

    // The join of the stored kind with the choosing point.
    RESULT ComputeJoin(const POINT2D& point);
    RESULT JoinLines();
    RESULT JoinCircles(const POINT2D& point);
    RESULT JoinArcs(const POINT2D& point);
    RESULT JoinLineCircle(const POINT2D& point);
    RESULT JoinLineArc(const POINT2D& point);
    // The zero-radius join of kinds 2, 4, 5 and 6.
    RESULT JoinAtCrossing();
    void LoadWork();
    void Commit();
    void DeselectBoth();
    bool HasRadius() const;

    CDrawObject* m_first = nullptr;
    CDrawObject* m_second = nullptr;
    PAIR_KIND m_kind = PAIR_NONE;
    double m_radius = 0.0;
    WORK_RECORD m_work1, m_work2;
    bool m_side = true;
    CANDIDATE m_fillet;
    bool m_hasFillet = false;
    std::vector<CANDIDATE> m_candidates;
    bool m_candidatesMade = false;
};
