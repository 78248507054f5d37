#pragma once
// A picture window: an MDI child that shows a picture (a rendered view of the building or a
// BMP file the user opened) from an off-screen image exactly as large as its client area,
// lets the user change the background colour with a right click, and saves its picture as a
// 24-bit BMP file. Each window keeps its own copy of the render settings, swapped into the
// global settings only while it renders.

#include "render/CameraView.h"
#include "view/MDIChildBase.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDrawWnd;
class CLightSource;
class QOpenGLWidget;
class CPictureRenderSink;
class CRenderer;

class CPictureWnd : public CMDIChildBase, public CCameraView {
    Q_OBJECT
public:
    enum { ID_SAVE_BMP = 11440 };
    static constexpr size_t kRenderSettingsSize = 560;

    // Draws a view of the window's kind into an image of the given size with the renderer,
    // the window's render settings being in force, on the window's background colour (a
    // colour reference). Installed by the 3D views; without one a window of mode 1 or 2 keeps
    // the picture it was given.
    using ViewRenderer = std::function<QImage(CRenderer& renderer, int32_t mode, int width, int height, bool final,
                                              uint32_t background)>;
    // Returns the renderer it replaces.
    static ViewRenderer SetViewRenderer(ViewRenderer renderer);

    // A window for a render: takes the renderer (owned) and the picture size. The window
    // asks before it closes unsaved and joins the list of picture windows.
    CPictureWnd(std::unique_ptr<CRenderer> renderer, int width, int height, QWidget* parent = nullptr);
    // A window that shows a BMP file (10 by 10 when it cannot be read); counts as saved.
    explicit CPictureWnd(const std::string& bmpPath, QWidget* parent = nullptr);
    ~CPictureWnd() override;

    // Puts the window into the main frame's MDI area with a client area of the picture's
    // size; fixed: no maximise box. A view of the building is drawn once, when shown.
    bool Create(const std::string& title, bool fixed);

    // Renders again at the client size (modes 1 and 2) from the camera when it has one; final
    // deletes the renderer after; live draws quickly (the renderer's live-camera flag).
    void Regenerate(bool final, bool live = false);
    // A view of the building builds its scene again and draws it (the model changed).
    void Refresh();
    // A resized view of the building is drawn again at its client area's size, once, from
    // the scene it keeps: building the scene of a large plan again would cost far more.
    void FitViewToClientArea();
    // Saves the picture as a 24-bit BMP file; false (and reported) when it cannot be written.
    bool SaveBitmap(const std::string& path);
    // Command 11440: asks for a file name and saves; the window counts as saved afterwards
    // unless the file could not be written.
    void OnSaveBmp();
    // Whether command 11440 is available (there is a picture).
    bool CanSaveBmp() const { return !m_picture.isNull(); }

    // The picture shown (a render result, or the loaded file).
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    int32_t GetMode() const { return m_mode; }
    // An OpenGL view (mode 2) gets an OpenGL client area, into which a moving camera is drawn.
    void SetMode(int32_t mode);
    int GetPictureWidth() const { return m_width; }
    int GetPictureHeight() const { return m_height; }
    bool IsSaved() const { return m_saved; }
    bool AsksOnClose() const { return m_askOnClose; }
    void SetAskOnClose(bool on) { m_askOnClose = on; }
    uint32_t GetBackground() const { return m_background; }
    void SetBackground(uint32_t colorRef) { m_background = colorRef; }
    void SetKeyboardTarget(CDrawWnd* window) { m_keyboardTarget = window; }
    CDrawWnd* GetKeyboardTarget() const { return m_keyboardTarget; }
    std::array<uint8_t, kRenderSettingsSize>& RenderSettings() { return m_renderSettings; }
    CRenderer* GetRenderer() const { return m_renderer.get(); }

    // Right button: mode 1 asks for the background colour, mode 2 for the OpenGL settings
    // (which become the window's own), and renders again.
    void OnRButtonDown();
    // Asks to save an unsaved render; false when the user cancelled (the window stays).
    bool QueryClose();

    // The open picture windows made for renders.
    static const std::vector<CPictureWnd*>& PictureWindows();

    // The camera the window's view is made from (each knows the other), or none.
    void SetCamera(CLightSource* camera) override;
    CLightSource* GetCamera() const { return m_camera; }
    void ForgetCamera() override;
    // The camera changed: the next refresh builds the scene again.
    void DropRenderer() override;
    void FollowCamera() override;
    // The OpenGL client area's drawing: the moving camera's view of the kept scene while
    // one is followed, else the picture.
    void PaintGLView(QOpenGLWidget& view);
    bool IsShowingLiveFrame() const { return m_liveShown; }
    void SetViewTitle(const std::string& title) override;
    // Shows the renderer's rows as they come; the picture counts as saved afterwards.
    bool RayTraceInto(CRenderer& renderer) override;
    bool SavePicture(const std::string& path) override { return SaveBitmap(path); }
    void CloseView() override;

    // ---- a ray-traced picture being made ----
    // The window shows the renderer's picture rows as they come; while it does, closing it
    // asks whether to stop the picture instead.
    void BeginRayTrace(std::unique_ptr<CPictureRenderSink> sink);
    void ShowRenderedRows(const CRenderer& renderer, int first, int last);
    // The picture is done (or stopped); a close asked for meanwhile happens now.
    void EndRayTrace();
    bool IsRayTracing() const { return m_sink != nullptr; }
    CPictureRenderSink* GetRenderSink() const { return m_sink.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LeavePictureList();
    // The window around a client area of the picture's size (not while maximised).
    void FitFrameToPicture();

    QImage m_picture;
    std::unique_ptr<CRenderer> m_renderer;
    int m_width = 10;
    int m_height = 10;
    bool m_askOnClose = true;
    CDrawWnd* m_keyboardTarget = nullptr;
    uint32_t m_background = 0;
    int32_t m_mode = MODE_PICTURE;
    bool m_saved = false;
    std::array<uint8_t, kRenderSettingsSize> m_renderSettings{};
    QWidget* m_view = nullptr;
    CLightSource* m_camera = nullptr;
    std::unique_ptr<CPictureRenderSink> m_sink;
    bool m_closeAfterRender = false;
    // A picture of a fixed size (a traced picture, a section perspective): its window keeps
    // the picture's size.
    bool m_fixed = false;
    // Being shown by Create, which draws the view once afterwards.
    bool m_opening = false;
    // The OpenGL client area shows the kept scene drawn live, not the picture.
    bool m_liveShown = false;
    QOpenGLWidget* m_glView = nullptr;
};
