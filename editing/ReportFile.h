#pragma once
// The report command file and the start of the report program. The program lays out no
// tabular report itself: it writes a script of report commands (keyword lines, each followed
// by its argument lines) to "zelrpt.tmp" in the user's cache folder and starts the report
// program there on the bare file name. The lines are code page 1254 bytes ending in CR LF.

#include <cstdio>
#include <string>
#include <vector>

// Starts the report program (its path, the arguments, the folder to start in); false when it
// could not be started. Tests record the start instead.
using ReportLauncher = bool (*)(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder);
ReportLauncher SetReportLauncher(ReportLauncher launcher);

class CReportFile {
public:
    static constexpr const char* kFileName = "zelrpt.tmp";
    static constexpr const char* kProgramName = "designer_report";
    enum : int { IDS_REPORT_ERROR = 31000 };

    // Creates the file anew; the caller tests OpenError() and writes nothing when it is set.
    CReportFile();
    virtual ~CReportFile();
    CReportFile(const CReportFile&) = delete;
    CReportFile& operator=(const CReportFile&) = delete;

    bool OpenError() const { return m_openError; }
    // The folder the file goes to and the report program starts in; its full path.
    static std::string Folder();
    static std::string FilePath();
    // The report program beside this one.
    static std::string ProgramPath();

    void Initialize();
    void EndInitialize();
    void AddTab(int position);
    void AddPageHeaderLine(const std::string& text);
    void AddHeaderItem(const std::string& text, int number);
    void GotoNextTab();
    void NextPage();
    void NextLine(int number);
    void SkipLine(int first, int second);
    void PrintTitle();
    // One cell: the text and its two numbers, then the move to the next tab.
    void PrintData(const std::string& text, int first, int second);
    void SetTitle(const std::string& text);
    // Ends and closes the file and starts the report program ("view" added when asked). A
    // failed write or close, or a program that does not start, shows 31000, starts nothing
    // more and gives false.
    bool EndAndRun(bool view);

private:
    void WriteLine(const std::string& bytes);
    void WriteText(const std::string& utf8);
    void WriteNumber(int number);
    bool Close();

    bool m_openError = false;
    bool m_writeError = false;
    FILE* m_file = nullptr;
};
