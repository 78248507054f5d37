/*
 * Passes status texts to the installed sink, keeps back the last message while a hold is alive,
 * and stores the project-changed flag.
 */
#include "platform/StatusBar.h"

#include "platform/StringTable.h"

namespace {

// The fallback remembers only the last message.
class CFallbackSink : public CStatusSink {
public:
    void ShowMessage(const std::string& text) override { last = text; }
    std::string last;
};

CFallbackSink g_fallback;
CStatusSink* g_sink = &g_fallback;
bool g_projectChanged = false;
uint64_t g_messageCount = 0;
int g_holds = 0;
// Separate from the text, so that an empty message held back is still delivered.
bool g_held = false;
std::string g_heldText;

} // namespace

CStatusSink& StatusSink()
{
    return *g_sink;
}

CStatusSink* SetStatusSink(CStatusSink* sink)
{
    CStatusSink* previous = g_sink == &g_fallback ? nullptr : g_sink;
    g_sink = sink ? sink : &g_fallback;
    return previous;
}

void ShowStatusMessage(const std::string& text)
{
    // Held messages count too, even those a later one replaces.
    ++g_messageCount;
    if (g_holds > 0) {
        g_heldText = text;
        g_held = true;
        return;
    }
    g_sink->ShowMessage(text);
}

CStatusMessageHold::CStatusMessageHold()
{
    ++g_holds;
}

CStatusMessageHold::~CStatusMessageHold()
{
    // With two nested holds the inner one brings the count from 2 to 1 and shows nothing.
    if (--g_holds > 0 || !g_held)
        return;
    // Reset before the sink is called, so that a hold opened from within it does not show the old
    // message again.
    g_held = false;
    const std::string text = std::move(g_heldText);
    g_heldText.clear();
    g_sink->ShowMessage(text);
}

void ShowStatusMessageId(int id)
{
    ShowStatusMessage(ResText(id));
}

void ShowStatusDescription(const std::string& text)
{
    g_sink->ShowDescription(text);
}

uint64_t StatusMessageCount()
{
    return g_messageCount;
}

bool IsProjectChanged()
{
    return g_projectChanged;
}

void SetProjectChanged(bool changed)
{
    g_projectChanged = changed;
}
