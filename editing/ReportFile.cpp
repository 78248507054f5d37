/*
 * Turns report calls into a script of single lines and hands the finished file to the report
 * program. The constructor opens the file, the public calls append a keyword and then its
 * arguments in the order the reader takes them, and EndAndRun closes the file before the launch.
 * The writing calls return nothing: a failed write is remembered, later lines are dropped, and the
 * caller learns of it from the result of EndAndRun.
 */
#include "editing/ReportFile.h"

#include "platform/CacheFolder.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/ProcessStart.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The static is set up on first use, so the launcher is valid however early it is asked for.
// Returning a reference lets SetReportLauncher swap it in place.
ReportLauncher& CurrentLauncher()
{
    static ReportLauncher launcher = &StartDetachedProcess;
    return launcher;
}

} // namespace

// Returns the launcher it replaces, so the caller can put it back afterwards.
ReportLauncher SetReportLauncher(ReportLauncher launcher)
{
    return std::exchange(CurrentLauncher(), launcher);
}

std::string CReportFile::Folder()
{
    return UserCacheFolder();
}

std::string CReportFile::FilePath()
{
    return Folder() + "/" + kFileName;
}

std::string CReportFile::ProgramPath()
{
    return GetProgramFolder() + "/" + kProgramName;
}

CReportFile::CReportFile()
{
    std::error_code error;
    // The error is not tested here: without the folder the open below fails and sets m_openError.
    std::filesystem::create_directories(Folder(), error);
    // Binary mode: the CR LF line ends are written as they are.
    m_file = std::fopen(FilePath().c_str(), "wb");
    m_openError = m_file == nullptr;
}

CReportFile::~CReportFile()
{
    // Still open only when the report was given up before EndAndRun; Close sets m_file to null, so
    // the file is not closed twice.
    if (m_file)
        std::fclose(m_file);
}

void CReportFile::WriteLine(const std::string& bytes)
{
    if (!m_file || m_writeError)
        return;
    const std::string line = bytes + "\r\n";
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size())
        m_writeError = true;
}

void CReportFile::WriteText(const std::string& utf8)
{
    // Room and object names come from files: a line break in one would shift every later
    // argument of the script, so it becomes a blank.
    std::string text = Utf8ToCp1254(utf8);
    // Done on the converted bytes, one blank for each byte, so a CR LF pair becomes two blanks.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    WriteLine(text);
}

void CReportFile::WriteNumber(int number)
{
    WriteLine(std::to_string(number));
}

void CReportFile::Initialize()
{
    WriteLine("ZEL_CMD_INITIALIZE_REPORT");
}

void CReportFile::EndInitialize()
{
    WriteLine("ZEL_CMD_END_INITIALIZE");
}

void CReportFile::AddTab(int position)
{
    WriteLine("ZEL_CMD_ADD_TAB");
    WriteNumber(position);
}

void CReportFile::AddPageHeaderLine(const std::string& text)
{
    WriteLine("ZEL_CMD_ADD_PAGE_HEADER_LINE");
    WriteText(text);
}

void CReportFile::AddHeaderItem(const std::string& text, int number)
{
    WriteLine("ZEL_CMD_ADD_HEADER_ITEM");
    WriteText(text);
    WriteNumber(number);
}

void CReportFile::GotoNextTab()
{
    WriteLine("ZEL_CMD_GOTO_NEXT_TAB");
}

void CReportFile::NextPage()
{
    WriteLine("ZEL_CMD_NEXT_PAGE");
}

void CReportFile::NextLine(int number)
{
    WriteLine("ZEL_CMD_NEXT_LINE");
    WriteNumber(number);
}

void CReportFile::SkipLine(int first, int second)
{
    WriteLine("ZEL_CMD_SKIP_LINE");
    WriteNumber(first);
    WriteNumber(second);
}

void CReportFile::PrintTitle()
{
    WriteLine("ZEL_CMD_PRINT_TITLE");
}

// The tab move belongs to the cell: three calls from the left margin fill columns 0, 1 and 2 and
// leave the position at 3. An empty text still writes its line, because the reader takes the line
// after the keyword as the text whatever it holds.
void CReportFile::PrintData(const std::string& text, int first, int second)
{
    WriteLine("ZEL_CMD_PRINT_DATA");
    WriteText(text);
    WriteNumber(first);
    WriteNumber(second);
    GotoNextTab();
}

void CReportFile::SetTitle(const std::string& text)
{
    WriteLine("ZEL_CMD_SET_TITLE");
    WriteText(text);
}

bool CReportFile::Close()
{
    if (!m_file)
        return false;
    // The close flushes the buffer: a full device shows up here.
    const bool closed = std::fclose(m_file) == 0;
    // Cleared even when fclose fails, as the stream may not be touched again; a second Close then
    // gives false.
    m_file = nullptr;
    return closed && !m_writeError;
}

bool CReportFile::EndAndRun(bool view)
{
    WriteLine("ZEL_CMD_END_REPORT");
    // A truncated script is never handed on.
    bool started = Close();
    if (started) {
        std::vector<std::string> arguments{kFileName};
        if (view)
            arguments.push_back("view");
        // The bare file name is enough because the program is started in the folder that holds the
        // file.
        started = CurrentLauncher()(ProgramPath(), arguments, Folder());
    }
    if (!started)
        MessageBoxRes(IDS_REPORT_ERROR, MB_OK | MB_ICONINFORMATION);
    return started;
}
