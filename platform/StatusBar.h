#pragma once
// The main frame's services that the drawing model uses without knowing the frame: the
// message pane of the status bar and the project-changed flag. The main frame installs its
// own sink; until then (and in tests) the messages are only remembered.

#include <cstdint>
#include <string>
#include <vector>

class CStatusSink {
public:
    virtual ~CStatusSink() = default;
    // Shows the text in the status bar's message pane.
    virtual void ShowMessage(const std::string& text) = 0;
    // Shows the description of what lies under the cursor in the first pane, beside the
    // message pane, so that it never overwrites a command's prompt.
    virtual void ShowDescription(const std::string& /*text*/) {}
};

// The installed sink; never null.
CStatusSink& StatusSink();
// Installs a sink (not owned) and returns the previous one; nullptr restores the fallback.
CStatusSink* SetStatusSink(CStatusSink* sink);

// The status bar's message pane.
void ShowStatusMessage(const std::string& text);
// The same with a text of the string table.
void ShowStatusMessageId(int id);
// The status bar's first pane: the description of the object under the cursor.
void ShowStatusDescription(const std::string& text);
// How many messages the message pane has been given so far (through the two routines above):
// a caller compares two counts to tell whether anything was shown in between.
uint64_t StatusMessageCount();

// A sink that keeps every message (tests).
class CRecordingStatusSink : public CStatusSink {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowDescription(const std::string& text) override { descriptions.push_back(text); }
    // The last message, empty when none was shown.
    std::string Last() const { return messages.empty() ? std::string() : messages.back(); }

    std::vector<std::string> messages;
    std::vector<std::string> descriptions;
};

// Installs a sink for the lifetime of the scope.
class CStatusSinkScope {
public:
    explicit CStatusSinkScope(CStatusSink& sink) : m_previous(SetStatusSink(&sink)) {}
    ~CStatusSinkScope() { SetStatusSink(m_previous); }
    CStatusSinkScope(const CStatusSinkScope&) = delete;
    CStatusSinkScope& operator=(const CStatusSinkScope&) = delete;

private:
    CStatusSink* m_previous;
};

// Holds the message pane for the lifetime of the scope: of the messages given meanwhile only
// the last is shown, when the outermost hold ends (a step of a million records would otherwise
// paint the pane a million times).
class CStatusMessageHold {
public:
    CStatusMessageHold();
    ~CStatusMessageHold();
    CStatusMessageHold(const CStatusMessageHold&) = delete;
    CStatusMessageHold& operator=(const CStatusMessageHold&) = delete;
};

// The main frame's project-changed flag: set by regeneration and conversions.
bool IsProjectChanged();
void SetProjectChanged(bool changed);
