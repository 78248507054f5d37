#pragma once
// CStory: one story (floor level) of a project: its name, its number in the building, its
// elevation and height, and the plan window that holds its objects and joints. The project
// keeps its stories top story first, numbers them and keeps their elevations consistent.
// A story also carries values that only its file record, its copies and its constructors
// touch; a story read from a file holds them exactly as the file gave them.

#include "model/DoubleTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CDrawWnd;
class CProject;
class GPD_FILE;
class ZEL_FILE;

class CStory {
public:
    // Fixed fields of the file record, their NUL included.
    static constexpr size_t kNameField = 260;
    static constexpr size_t kSecondTextField = 20;
    // Icon of a story's plan window.
    static constexpr int32_t kWindowIconId = 1002;
    static constexpr double kDefaultHeight = 2.8;

    // A new story with the defaults; with withWindow its plan window (titled by the name).
    CStory(const std::string& name, CProject* project, bool withWindow);
    // Reads the story record and its window's block. On a damaged stream the story is half
    // read (the stream tells) and must be discarded.
    CStory(ZEL_FILE& file, CProject* project);
    ~CStory();
    CStory(const CStory&) = delete;
    CStory& operator=(const CStory&) = delete;

    // The record and the window's block; throws the stream when a write falls short.
    void Write(ZEL_FILE& file) const;
    // The "STORY" block, then the window's GPD2 part.
    void WriteGpd(GPD_FILE& file) const;
    // Reads the "STORY" block and the window's part; false when the file ended first.
    bool ReadGpd(GPD_FILE& file);

    const std::string& GetName() const { return m_name; }
    // Cut to 259 characters.
    void SetName(const std::string& name);
    int32_t GetNumber() const { return m_number; }
    void SetNumber(int32_t number) { m_number = number; }
    CProject* GetProject() const { return m_project; }
    void SetProject(CProject* project) { m_project = project; }
    double GetElevation() const { return m_elevation; }
    double GetHeight() const { return m_height; }
    // Refuses (false, nothing changes) a height below -1e-7.
    bool SetHeight(double height);
    // Moves the story's floor to the elevation, keeping the top of the story and the floor of
    // the story below where they are; false (nothing changes) when the floor would come above
    // the story's top or the story below would get a negative height.
    bool SetElevation(double elevation);
    // Stores the elevation as it is (the project stacking the stories).
    void PutElevation(double elevation) { m_elevation = elevation; }

    // The plan window (shared with a copy made by CopyDataTo); null for a story without one.
    CDrawWnd* GetWindow() const { return m_window.get(); }
    const std::shared_ptr<CDrawWnd>& GetWindowRef() const { return m_window; }
    void SetWindow(std::shared_ptr<CDrawWnd> window) { m_window = std::move(window); }
    // Creates the window's on-screen frame when it does not exist yet.
    void OpenWindow(bool maximise);

    // Copies every field into the destination, the window too (both then share it); the
    // caller sets the destination's project afterwards.
    void CopyDataTo(CStory& destination) const;

    // The carried values.
    std::array<std::array<double, 3>, 7> valueTriples{};
    std::array<std::array<double, 14>, 3> valueRows{};
    std::string secondText;
    uint8_t flag = 1;
    std::array<double, 4> factors{1.0, 1.0, 1.0, 1.0};
    std::array<uint8_t, 6> flags{};
    CDoubleTable7 tableA;
    CDoubleTable7 tableB;

private:
    void CreateWindow();

    std::shared_ptr<CDrawWnd> m_window;
    int32_t m_number = 0;
    CProject* m_project = nullptr;
    std::string m_name;
    double m_elevation = 0.0;
    double m_height = kDefaultHeight;
};
