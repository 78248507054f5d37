#pragma once
// The progress of an ARRAY run in the program's progress dialog: "Objeler çoğaltılıyor." on
// its line, the bar over the copies. Esc asks whether the run is to stop; events are delivered
// at every copy, input to the drawing windows dropped.

#include "app/ProgressDlg.h"
#include "editing/ArrayDuplication.h"

#include <memory>

class CArrayProgressDlg : public CArrayProgress {
public:
    CArrayProgressDlg();

    void Begin(int32_t copies) override;
    bool Step() override;

private:
    CProgressScope m_dialog;
};

// The maker the application installs for ARRAY runs.
std::unique_ptr<CArrayProgress> MakeArrayProgressDlg();
