#pragma once
// CCameraPathCmd ("DEFPATH"): walks a temporary camera over the plan while a perspective line
// view shows what it sees; every click keeps the camera as a key of a new camera path, and
// Enter (or the bar's "Tamam"), once four keys are given, puts the path with its sampled
// course into the drawing as one undo step. Esc discards everything.

#include "drafting/PlacingCommand.h"

#include <memory>

class CCameraPath;
class CCameraView;
class CLightSource;

class CCameraPathCmd : public CPlacingCommand {
public:
    enum : int32_t { ID_DEFPATH = 13560, ID_BAR_OK = 13360, CURSOR_PATH = 24100 };
    enum : int { IDS_PATH_POINTS = 21440, IDS_PATH_VIEW = 21450 };
    // Keys needed before the path can end.
    static constexpr int kMinimumKeys = 4;

    CCameraPathCmd(CDrawWnd* window, const std::string& name);
    ~CCameraPathCmd() override;

    void Start() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    bool OnKeyDown(int key, int repeat, uint32_t flags) override;
    void Cancel() override;
    void DrawRubberBand() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    const CCameraPath* GetPath() const { return m_path.get(); }
    const CLightSource* GetCamera() const { return m_camera.get(); }

private:
    CCameraView* View() const;
    void CloseView();
    void Finish();
    void MarkKeys(int32_t colour);

    std::unique_ptr<CCameraPath> m_path;
    std::unique_ptr<CLightSource> m_camera;
    POINT2D m_lastPoint{};
};
