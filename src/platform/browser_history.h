#pragma once

#include <QString>
#include <QStringList>

// The back/forward list of the browser control: a new page cuts off the pages ahead of the
// current one; going back or forward only moves within the list.
namespace snapkeep::platform {

class BrowserHistory {
public:
    explicit BrowserHistory(int limit = 100) : m_limit(limit) {}

    // Adds a page after the current one (dropping those ahead); the same location as the current
    // page is a reload and adds nothing.
    void Add(const QString& location);
    bool CanGoBack() const { return m_current > 0; }
    bool CanGoForward() const { return m_current + 1 < m_entries.size(); }
    // Moves one step and returns the location there; empty when there is no page in that direction.
    QString Back();
    QString Forward();
    QString Current() const { return m_current >= 0 ? m_entries[m_current] : QString(); }
    const QStringList& Entries() const { return m_entries; }

private:
    int m_limit;
    QStringList m_entries;
    qsizetype m_current = -1;
};

// The location URL of a local path, as the browser reports it: "file://" and the path with "/",
// spaces as "%20" and "%", "#" and "?" escaped; other characters stay as they are.
QString FileLocationUrl(const QString& path);
// The local path of a location: a "file:" URL, or a plain path in which escapes such as "%20"
// are decoded (unless only the path as written exists).
QString LocalPathOfLocation(const QString& location);

}  // namespace snapkeep::platform
