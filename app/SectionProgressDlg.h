#pragma once
// The progress of a section run in the program's progress dialog: "Kesit alınıyor." on the
// first line, the phase on the second, the bar over the phase's steps. Esc asks whether the
// run is to stop. Events are delivered at every step, input to the drawing windows dropped.

#include "app/ProgressDlg.h"
#include "render/SectionJob.h"

#include <memory>

class CSectionProgressDlg : public CSectionProgress {
public:
    CSectionProgressDlg();

    void BeginPhase(int textId, int range) override;
    bool Step() override;
    void EndPhase() override {}

private:
    CProgressScope m_dialog;
};

// The factory the application installs for section runs.
std::unique_ptr<CSectionProgress> MakeSectionProgressDlg();
